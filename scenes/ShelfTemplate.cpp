// The shelf template: the stand and its three anchor points, the glass pane with its shards and
// crack, three chains with their broken pieces, the padlock and counter, and the cover.
#include "board/ShelfObject.h"
#include "data/GameContent.h"
#include "data/LevelValidator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayer.h"
#include "scenes/GameTemplates.h"
#include "scenes/TemplateParts.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector3;

namespace scenes {

namespace {

constexpr float kItemSpacing = 0.62f;
// Tied to the shard layout in BuildShelf, which splits the index into two rows of three; another
// count needs new row arithmetic there.
constexpr int kShards = 6;
constexpr int kPiecesPerChain = 3;

// Makes the loose links for one chain and returns their transforms, left to right. Here tilt is a
// slope, the rise in y per unit of x, whereas Chain takes its tilt in degrees. The pieces are
// children of the shelf, not of the chain, so hiding the chain leaves them unaffected.
std::vector<engine::Transform*> ChainPieces(GameObject* parent, const std::string& name, float tilt) {
    std::vector<engine::Transform*> pieces;
    for (int i = 0; i < kPiecesPerChain; ++i) {
        // The 1 is the middle index of three pieces, so it has to follow kPiecesPerChain. x runs
        // -0.45, 0, 0.45; with a tilt of 0.4 the heights are 0.27, 0.45 and 0.63.
        float x = (static_cast<float>(i) - 1.0f) * 0.45f;
        auto* piece =
            parts::Mesh(name + " Piece " + std::to_string(i), &parent->transform(), Mesh::Torus(0.1f, 0.035f),
                        parts::Paint("chainLink", GameContent::settings.obstacleLooks.chainLink),
                        {x, 0.45f + x * tilt, -0.55f}, {0, 0, 90});
        auto* body = piece->gameObject().AddComponent<engine::Rigidbody>();
        body->useGravity = true;
        // The body has gravity on, so the piece stays inactive until it is meant to fall.
        piece->gameObject().SetActive(false);
        pieces.push_back(&piece->transform());
    }
    return pieces;
}

// Builds one whole chain, hidden, as a row of links along the node's own x axis. The tilt in
// degrees turns the node, so the links need no height of their own.
GameObject* Chain(GameObject* root, const std::string& name, float tilt, float y) {
    GameObject* chain = parts::Node(name, &root->transform(), {0, y, -0.55f}, {0, 0, tilt});
    const ObstacleLooks& looks = GameContent::settings.obstacleLooks;
    for (int i = 0; i < 7; ++i) {
        // Index 3 is the middle of the seven links, so x runs from -0.84 to 0.84 and the chain
        // turns about its centre. Odd links get a quarter turn about x, so neighbouring rings
        // stand crosswise like a real chain.
        float x = (static_cast<float>(i) - 3.0f) * 0.28f;
        parts::Mesh("Link", &chain->transform(), Mesh::Torus(0.1f, 0.035f),
                    parts::Paint("chainLink", looks.chainLink), {x, 0, 0},
                    {90.0f * static_cast<float>(i % 2), 0, 90});
    }
    // The stickmen's chain look: light links in a dark rim, clear over items and covers alike.
    auto* rim = chain->AddComponent<engine::Outline>();
    rim->outlineWidth = 2;
    rim->outlineColor = looks.chainLinkOutline;
    chain->SetActive(false);
    return chain;
}

// Chains: three across the front, their pieces, the padlock and the counter. Built when a shelf is
// first chained (most shelves never are), in the place they take among the shelf's parts: before
// its cover.
void BuildChains(ShelfObject& shelf) {
    GameObject* root = &shelf.gameObject();
    // Children from this index on are the ones added below, which is how they are found again for
    // reordering. Expects a shelf without chains: a second call would add another set and
    // overwrite the pointers to the first.
    const std::size_t first = root->transform().children().size();
    // All three chains share one centre, so the two tilted ones cross there and the padlock covers
    // the crossing.
    shelf.chainObj = Chain(root, "Chain 1", 0, 0.55f);
    shelf.chainObj2 = Chain(root, "Chain 2", 22, 0.55f);
    shelf.chainObj3 = Chain(root, "Chain 3", -22, 0.55f);
    shelf.chainFractures = ChainPieces(root, "Chain 1", 0);
    // A slope of 0.4 matches the 22 degrees of the whole chain, whose tangent is about 0.404.
    shelf.chainFractures2 = ChainPieces(root, "Chain 2", 0.4f);
    shelf.chainFractures3 = ChainPieces(root, "Chain 3", -0.4f);
    GameObject* lock = parts::Node("Padlock", &root->transform(), {0, 0.55f, -0.62f});
    parts::Mesh("Lock Body", &lock->transform(), Mesh::RoundedBox({0.42f, 0.36f, 0.16f}, 0.05f),
                parts::Prop("gold"));
    parts::Mesh("Shackle", &lock->transform(), Mesh::Torus(0.13f, 0.035f), parts::Prop("steel"),
                {0, 0.2f, 0});
    lock->AddComponent<engine::Animator>()->AddBool("play");
    lock->SetActive(false);
    shelf.lockObj = lock;
    // The lock body's front face is at z -0.62 - 0.08 = -0.70, so at -0.72 the count sits just in
    // front of it. It is not a child of the lock and has to be shown and hidden separately.
    shelf.txt_chain = parts::Label("Chain Count", &root->transform(), {0, 0.58f, -0.72f}, {}, "3", 0.3f,
                                   Color(0.2f, 0.15f, 0.05f), Color(1, 0.9f, 0.5f));
    shelf.txt_chain->gameObject().SetActive(false);
    // Without a cover there is no place to move to; the parts stay last, with the shelf's fields
    // already set.
    if (shelf.hiddenObj == nullptr)
        return;
    // A copy, because each move below reorders the child list it is taken from.
    std::vector<engine::Transform*> built(
        root->transform().children().begin() + static_cast<std::ptrdiff_t>(first),
        root->transform().children().end());
    int at = shelf.hiddenObj->transform().GetSiblingIndex();
    // Each part comes from behind the cover and pushes it back by one, so the index steps along
    // with it. With the cover at 8, the first part takes 8, the next 9, and their own order is
    // kept.
    for (engine::Transform* part : built) part->SetSiblingIndex(at++);
}

// Builds a complete shelf except for its chains, which BuildChains adds later. It reads colours
// from GameContent::settings, so the content must be loaded before this runs.
GameObject* BuildShelf() {
    GameObject* root = GameObject::Create("Shelf");
    auto* shelf = root->AddComponent<ShelfObject>();

    // The model's height scale follows the shelf size; the board sits at its base.
    GameObject* model = parts::Node("Model", &root->transform(), {0, 0, 0}, {}, {1, 0.45f, 1});
    // Half its height above the origin, so it rests on y 0 at any height scale; at 0.45 its top is
    // at about 0.1.
    parts::Mesh("Board", &model->transform(), Mesh::RoundedBox({2.05f, 0.22f, 0.9f}, 0.06f),
                parts::Prop("wood"), {0, 0.11f, 0});
    parts::Mesh("Back", &model->transform(), Mesh::RoundedBox({2.05f, 1.8f, 0.12f}, 0.05f),
                parts::Prop("woodDark"), {0, 0.9f, 0.42f});
    shelf->model = &model->transform();

    for (int i = 0; i < kMaxShelfItems; ++i) {
        // Centres the row for any item count: three items give -0.62, 0 and 0.62. The points hang
        // on the root, so scaling the model does not move them.
        float x = (static_cast<float>(i) - (kMaxShelfItems - 1) / 2.0f) * kItemSpacing;
        shelf->points.push_back(
            &parts::Node("Point " + std::to_string(i), &root->transform(), {x, 0.14f, -0.05f})->transform());
    }

    // Glass: a pane in front, shards that fly, an effect and a crack image over the pane.
    GameObject* glass = parts::Node("Glass", &root->transform(), {0, 0.55f, -0.5f});
    parts::Mesh("Pane", &glass->transform(), Mesh::Box({2.05f, 1.1f, 0.04f}), parts::Prop("glass"));
    shelf->glassObject = glass;
    GameObject* shards = parts::Node("Shards", &root->transform(), {0, 0.55f, -0.5f});
    for (int i = 0; i < kShards; ++i) {
        // Columns at -0.6, 0 and 0.6; shards 0 to 2 form the upper row and 3 to 5 the lower. Each
        // is turned 20 degrees further than the last, so they do not look alike.
        float x = (static_cast<float>(i % 3) - 1.0f) * 0.6f;
        float y = i < 3 ? 0.25f : -0.25f;
        auto* shard =
            parts::Mesh("Shard " + std::to_string(i), &shards->transform(), Mesh::Box({0.5f, 0.4f, 0.03f}),
                        parts::Prop("glass"), {x, y, 0}, {0, 0, 20.0f * static_cast<float>(i)});
        auto* body = shard->gameObject().AddComponent<engine::Rigidbody>();
        body->useGravity = true;
        shard->gameObject().SetActive(false);
        shelf->glassPieces.push_back(body);
    }
    shelf->ps_shatter = parts::Burst("Shatter", &root->transform(), {0, 0.55f, -0.55f},
                                     Color(0.85f, 0.95f, 1.0f), 24, 4, 0.12f, 0.6f);
    // At a scale of 1/100, the 205 by 110 canvas covers the 2.05 by 1.1 pane exactly. The pane's
    // front is at z -0.52, so -0.53 keeps the crack just in front of the glass.
    GameObject* crackCanvas =
        parts::Node("Crack Canvas", &root->transform(), {0, 0.55f, -0.53f}, {}, Vector3::one() / 100.0f);
    crackCanvas->SetLayer(engine::kUiLayer);
    crackCanvas->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
    crackCanvas->AddComponent<engine::RectTransform>()->SetSizeDelta({205, 110});
    GameObject* crack = parts::Node("Crack", &crackCanvas->transform());
    crack->SetLayer(engine::kUiLayer);
    crack->AddComponent<engine::RectTransform>()->SetSizeDelta({205, 110});
    shelf->img_crack = crack->AddComponent<engine::Image>();
    shelf->img_crack->sprite = "crack";
    // Fully transparent rather than inactive: the crack shows once its alpha is raised.
    shelf->img_crack->color = Color(1, 1, 1, 0);
    shelf->img_crack->raycastTarget = false;

    // Cover of a hidden shelf: a grey parcel strapped twice with a big question mark, in colours
    // that no item wears.
    const ObstacleLooks& looks = GameContent::settings.obstacleLooks;
    GameObject* cover = parts::Node("Cover", &root->transform(), {0, 0.6f, -0.05f});
    parts::Mesh("Cover Box", &cover->transform(), Mesh::RoundedBox({2.1f, 1.2f, 0.95f}, 0.12f),
                parts::Paint("hiddenShelf", looks.hiddenShelf));
    for (float x : {-0.62f, 0.62f}) {
        // Slightly taller and deeper than the box, so the straps stand out 0.02 from its faces
        // instead of sinking into them.
        parts::Mesh("Strap", &cover->transform(), Mesh::RoundedBox({0.2f, 1.24f, 0.99f}, 0.05f),
                    parts::Paint("hiddenShelfBand", looks.hiddenShelfBand), {x, 0, 0});
    }
    cover->SetActive(false);
    // BuildChains also uses the cover's sibling index to place the chains.
    shelf->hiddenObj = cover;
    shelf->txt_hidden = parts::Label("Cover Mark", &root->transform(), {0, 0.62f, -0.56f}, {}, "?", 1.05f,
                                     looks.hiddenShelfMark, looks.chainLinkOutline);
    shelf->txt_hidden->gameObject().SetActive(false);
    // On the root rather than under the cover, so that hiding the cover does not hide the puff
    // with it.
    shelf->ps_hidden = parts::Burst("Cover Puff", &root->transform(), {0, 0.6f, -0.3f}, looks.hiddenShelfBand,
                                    22, 2, 0.4f, 0.7f);
    return root;
}

}  // namespace

void RegisterShelfTemplate() {
    engine::Templates::Register("Shelf", BuildShelf);
    // BuildChains is local to this source, so ShelfObject reaches it through this hook, which must
    // be set before a shelf is first chained.
    ShelfObject::buildChains = BuildChains;
}

}  // namespace scenes

// The stickman template: body, head target, the closed and open carts with anchors for each
// carrying style, count label and dots, the hidden mark, ice, both chains with their pivots,
// and its effects.
#include "board/ClickableObject.h"
#include "board/ColorSymbol.h"
#include "data/GameContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Text.h"
#include "scenes/GameTemplates.h"
#include "scenes/TemplateParts.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector3;

namespace scenes {

namespace {

// Half the stickman column gap: a chain hangs between two neighbours.
constexpr float kHalfGap = 0.6f;
constexpr int kIcePieces = 3;
constexpr int kChainLinks = 4;
// Chunky links, readable on a phone: each ring nearly half as thick as a stickman's body.
constexpr float kLinkRadius = 0.18f;
constexpr float kLinkThickness = 0.2f;
constexpr float kLinkSpacing = 0.3f;
constexpr float kFaceCameraTilt = 55.0f;

// Adds one body part and appends its renderer to stickmanRends, so the order of calls in BuildBody
// fixes the indices: torso 0, head 1, then arms and legs.
void BodyPart(ClickableObject* s, const std::string& name, engine::Transform* parent, engine::MeshPtr mesh,
              Vector3 position, Vector3 euler = {}) {
    GameObject* go = parts::Node(name, parent, position, euler);
    auto* r = go->AddComponent<engine::SkinnedMeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetMaterial(parts::Prop("white"));
    s->stickmanRends.push_back(r);
}

void BuildBody(GameObject* root, ClickableObject* s) {
    GameObject* body = parts::Node("Body", &root->transform());
    BodyPart(s, "Torso", &body->transform(), Mesh::Capsule(0.22f, 0.8f), {0, 0.95f, 0});
    BodyPart(s, "Head", &body->transform(), Mesh::Sphere(0.24f), {0, 1.62f, 0});
    BodyPart(s, "Arm L", &body->transform(), Mesh::Capsule(0.08f, 0.62f), {-0.3f, 1.05f, 0.12f},
             {-35, 0, 12});
    BodyPart(s, "Arm R", &body->transform(), Mesh::Capsule(0.08f, 0.62f), {0.3f, 1.05f, 0.12f},
             {-35, 0, -12});
    BodyPart(s, "Leg L", &body->transform(), Mesh::Capsule(0.09f, 0.62f), {-0.12f, 0.31f, 0});
    BodyPart(s, "Leg R", &body->transform(), Mesh::Capsule(0.09f, 0.62f), {0.12f, 0.31f, 0});
    // The colour-blind mark sits on the chest, drawn just in front of it toward the camera.
    // Low on the chest, so the head seen from above does not hide it.
    GameObject* symbol = parts::Node("Color Symbol", &root->transform(), {0, 0.86f, 0});
    s->colorSymbol = symbol->AddComponent<ColorSymbol>();
    s->colorSymbol->size = 0.42f;
    s->colorSymbol->towardCamera = 0.5f;
    GameObject* mark = parts::Node("Mark", &symbol->transform());
    s->colorSymbol->renderer = mark->AddComponent<engine::MeshRenderer>();
    s->colorSymbol->mark = mark;
    mark->SetActive(false);
    s->stickmanOutline = body->AddComponent<engine::Outline>();
    s->stickmanOutline->outlineWidth = 4;
    s->headTarget = &parts::Node("Head Target", &root->transform(), {0, 1.62f, 1.5f})->transform();
}

void BuildCarts(GameObject* root, ClickableObject* s) {
    // Closed cart: its renderer sits on the cart object, pushed in front of the stickman.
    GameObject* cart = parts::Node("Cart", &root->transform(), {0, 0.42f, 0.72f});
    cart->AddComponent<engine::MeshRenderer>(Mesh::RoundedBox({0.82f, 0.44f, 0.64f}, 0.07f),
                                             parts::Prop("slotRim"));
    for (float x : {-0.3f, 0.3f}) {
        parts::Mesh("Wheel", &cart->transform(), Mesh::Cylinder(0.1f, 0.08f), parts::Prop("wheel"),
                    {x, -0.32f, 0}, {0, 0, 90});
    }
    s->cartObject = cart;
    s->cartOutline = cart->AddComponent<engine::Outline>();
    s->cartOutline->outlineWidth = 4;

    // Open cart: a frame on the object, then wheels, a basket and a handle; children 1 and 2 are
    // the basket and the handle, which take the cart colours.
    GameObject* open = parts::Node("Open Cart", &root->transform(), {0, 0.2f, 0.72f});
    open->AddComponent<engine::MeshRenderer>(Mesh::RoundedBox({0.82f, 0.08f, 0.66f}, 0.03f),
                                             parts::Prop("steel"));
    parts::Node("Wheels", &open->transform());
    parts::Mesh("Basket", &open->transform(), Mesh::RoundedBox({0.76f, 0.36f, 0.6f}, 0.05f),
                parts::Prop("slotRim"), {0, 0.22f, 0});
    parts::Mesh("Handle", &open->transform(), Mesh::Cylinder(0.03f, 0.7f), parts::Prop("steel"),
                {0, 0.5f, -0.38f}, {0, 0, 90});
    s->openCartObject = open;
    open->SetActive(false);

    // Anchors of the three items for each carrying style (cart, hands, above the head).
    GameObject* cartPoints = parts::Node("Cart Points", &root->transform(), {0, 0.78f, 0.72f});
    GameObject* handPoints = parts::Node("Hand Points", &root->transform(), {0, 1.0f, 0.38f});
    GameObject* headPoints = parts::Node("Head Points", &root->transform(), {0, 1.95f, 0});
    for (int i = 0; i < 3; ++i) {
        std::string name = "Point " + std::to_string(i);
        float x = (static_cast<float>(i) - 1.0f) * 0.26f;
        float up = static_cast<float>(i) * 0.24f;
        s->cartPoints.push_back(&parts::Node(name, &cartPoints->transform(), {x, 0, 0})->transform());
        s->noCartPoints.push_back(&parts::Node(name, &handPoints->transform(), {0, up, 0})->transform());
        s->noCart2Points.push_back(&parts::Node(name, &headPoints->transform(), {0, up, 0})->transform());
    }
}

void BuildLabels(GameObject* root, ClickableObject* s) {
    // The count shows in a slot, where the stickman has turned to face the camera.
    const Vector3 facingInSlot{55, 180, 0};
    s->countText = parts::Label("Count", &root->transform(), {0, 2.7f, 0}, facingInSlot, "0", 0.7f,
                                Color::white(), Color(0.1f, 0.1f, 0.15f));
    s->countText->gameObject().SetActive(false);
    s->hiddenText = parts::Label("Hidden Mark", &root->transform(), {0, 1.62f, -0.3f}, {55, 0, 0}, "?", 0.5f,
                                 Color::white(), Color(0.15f, 0.12f, 0.25f));
    s->hiddenText->gameObject().SetActive(false);

    GameObject* dots = parts::Node("Dots", &root->transform(), {0, 2.2f, 0}, facingInSlot);
    s->dots = dots;
    for (int i = 0; i < 3; ++i) {
        float x = (static_cast<float>(i) - 1.0f) * 0.36f;
        GameObject* frame = &parts::Mesh("Dot Frame", &dots->transform(), Mesh::Sphere(0.15f),
                                         parts::Prop("dotFrame"), {x, 0, 0})
                                 ->gameObject();
        frame->SetActive(false);
        GameObject* dot =
            &parts::Mesh("Dot", &frame->transform(), Mesh::Sphere(0.11f), parts::Prop("dot"), {0, 0, -0.05f})
                 ->gameObject();
        dot->SetActive(false);
        s->greenDots.push_back(dot);
    }
}

void BuildIce(GameObject* root, ClickableObject* s) {
    GameObject* ice = parts::Node("Ice", &root->transform());
    auto* outline = ice->AddComponent<engine::Outline>();
    outline->outlineWidth = 3;
    outline->outlineColor = Color(0.85f, 0.97f, 1.0f);
    const Vector3 places[kIcePieces] = {{0, 0.45f, 0}, {0, 1.0f, 0}, {0, 1.55f, 0}};
    for (int i = 0; i < kIcePieces; ++i) {
        auto* piece = parts::Mesh("Ice Piece " + std::to_string(i), &ice->transform(),
                                  Mesh::RoundedBox({0.78f, 0.55f, 0.78f}, 0.1f), parts::Prop("ice"),
                                  places[i], {0, 15.0f * static_cast<float>(i), 0});
        parts::Burst("Ice Burst", &piece->transform(), {}, Color(0.8f, 0.95f, 1.0f), 14, 3, 0.18f, 0.6f);
        s->iceParts.push_back(&piece->transform());
    }
}

GameObject* BuildChain(GameObject* root, const std::string& name, float side,
                       std::vector<engine::Rigidbody*>& links) {
    const ObstacleLooks& looks = GameContent::settings.obstacleLooks;
    // Tilted back to face the camera, which looks down on the grid: the rings show their full thickness.
    GameObject* chain =
        parts::Node(name, &root->transform(), {side * kHalfGap, 1.0f, 0}, {kFaceCameraTilt, 0, 0});
    parts::Burst("Chain Burst", &chain->transform(), {}, looks.chainLink, 10, 2.5f, 0.15f, 0.5f);
    engine::MaterialPtr metal = parts::Paint("chainLink", looks.chainLink);
    for (int i = 0; i < kChainLinks; ++i) {
        float x = (static_cast<float>(i) - (kChainLinks - 1) / 2.0f) * kLinkSpacing;
        auto* link = parts::Mesh("Link " + std::to_string(i), &chain->transform(),
                                 Mesh::Torus(kLinkRadius, kLinkThickness / 2), metal, {x, 0, 0},
                                 {0, 90.0f * static_cast<float>(i % 2), 90});
        auto* body = link->gameObject().AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        links.push_back(body);
    }
    // Light links in a dark rim: they stand out from stickmen of any colour and from the ground.
    auto* rim = chain->AddComponent<engine::Outline>();
    rim->outlineWidth = 3;
    rim->outlineColor = looks.chainLinkOutline;
    chain->SetActive(false);
    return chain;
}

// Both chains, built when a stickman is first chained (most never are), in the place they take
// among its parts: before the chain pivots.
void BuildChains(ClickableObject& s) {
    GameObject* root = &s.gameObject();
    s.rightChainObj = BuildChain(root, "Right Chain", 1, s.rightChains);
    s.leftChainObj = BuildChain(root, "Left Chain", -1, s.leftChains);
    if (s.rightChainPivot == nullptr)
        return;
    int at = s.rightChainPivot->GetSiblingIndex();
    s.rightChainObj->transform().SetSiblingIndex(at);
    s.leftChainObj->transform().SetSiblingIndex(at + 1);
}

GameObject* BuildStickman() {
    GameObject* root = GameObject::Create("Stickman");
    auto* s = root->AddComponent<ClickableObject>();
    auto* collider = root->AddComponent<engine::BoxCollider>();
    collider->center = {0, 0.95f, 0.2f};
    collider->size = {1.1f, 1.9f, 1.3f};

    s->anim = root->AddComponent<engine::Animator>();
    for (const char* p : {"isWalking", "withoutCart", "withoutCart2"}) s->anim->AddBool(p);

    BuildBody(root, s);
    BuildCarts(root, s);
    BuildLabels(root, s);
    BuildIce(root, s);
    s->rightChainPivot = &parts::Node("Right Chain Pivot", &root->transform(), {kHalfGap, 0, 0})->transform();
    s->leftChainPivot = &parts::Node("Left Chain Pivot", &root->transform(), {-kHalfGap, 0, 0})->transform();
    s->ps_doneStars = parts::Burst("Done Stars", &root->transform(), {0, 2.2f, 0}, Color(1, 0.86f, 0.3f), 24,
                                   4, 0.2f, 0.9f);
    s->ps_smoke = parts::Burst("Smoke", &root->transform(), {0, 1.0f, 0}, Color(0.9f, 0.9f, 0.95f, 0.8f), 20,
                               1.5f, 0.5f, 0.8f);
    return root;
}

}  // namespace

void RegisterStickmanTemplate() {
    engine::Templates::Register("Stickman", BuildStickman);
    ClickableObject::buildChains = BuildChains;
}

}  // namespace scenes

// Item templates, one per catalog entry: the item's colour and coloured material slots, and its
// three model variants (a shaped model with two coloured slots, a simple single-material model,
// and a three-material model), each with an outline.
#include <cctype>

#include "board/ColorSymbol.h"
#include "board/ItemScript.h"
#include "board/ItemTemplates.h"
#include "data/ItemDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "scenes/GameTemplates.h"
#include "scenes/TemplateParts.h"

using engine::GameObject;
using engine::Mesh;
using engine::MeshPtr;
using engine::Vector3;

namespace scenes {

namespace {

// The shaped model follows the item's kind, so a shelf reads as a shop shelf at a glance.
MeshPtr ShapeFor(const std::string& name) {
    // Lower case makes the match ignore capitals. The cast to unsigned char is needed because
    // tolower is undefined for negative values, which a plain char can hold.
    std::string n;
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Finds the word anywhere in the name, so the order of the tests decides: "Lemon Bottle" is a
    // cylinder because bottle is asked before lemon. Short words such as "bar" also match inside
    // longer ones.
    auto has = [&](const char* word) { return n.find(word) != std::string::npos; };
    if (has("bottle"))
        return Mesh::Cylinder(0.14f, 0.48f);
    if (has("banana") || has("carrot") || has("eggplant") || has("bar"))
        return Mesh::Capsule(0.11f, 0.46f);
    if (has("cookie"))
        return Mesh::Cylinder(0.2f, 0.08f);
    if (has("cupcake"))
        return Mesh::Cone(0.2f, 0.36f);
    if (has("watermelon") || has("avocado") || has("pear") || has("lemon") || has("lime")) {
        return Mesh::Sphere(0.19f, 20, 14);
    }
    // A name that matches nothing still gets a model, a slightly larger sphere.
    return Mesh::Sphere(0.2f, 20, 14);
}

GameObject* BuildItem(const ItemData& data) {
    GameObject* root = GameObject::Create(data.name);
    // Variants are built first: the item's creation step reads them.
    GameObject* shaped = parts::Node("Model 0", &root->transform(), {0, 0.22f, 0});
    auto* r0 = shaped->AddComponent<engine::MeshRenderer>(ShapeFor(data.name), parts::Prop("white"));
    // Replaces the single material given above with three: two white slots to be coloured and a
    // dark wood one.
    r0->SetMaterials({parts::Prop("white"), parts::Prop("white"), parts::Prop("woodDark")});
    shaped->AddComponent<engine::Outline>()->outlineWidth = 3;

    GameObject* simple = parts::Node("Model 1", &root->transform(), {0, 0.2f, 0});
    simple->AddComponent<engine::MeshRenderer>(Mesh::RoundedBox({0.34f, 0.38f, 0.34f}, 0.08f),
                                               parts::Prop("white"));
    simple->AddComponent<engine::Outline>()->outlineWidth = 3;

    GameObject* layered = parts::Node("Model 2", &root->transform(), {0, 0.22f, 0});
    auto* r2 =
        layered->AddComponent<engine::MeshRenderer>(Mesh::Cylinder(0.17f, 0.42f), parts::Prop("white"));
    r2->SetMaterials({parts::Prop("white"), parts::Prop("white"), parts::Prop("white")});
    layered->AddComponent<engine::Outline>()->outlineWidth = 3;

    GameObject* symbol = parts::Node("Color Symbol", &root->transform(), {0, 0.22f, 0});
    auto* mark = symbol->AddComponent<ColorSymbol>();
    mark->size = 0.34f;
    mark->towardCamera = 0.27f;
    mark->mark = parts::Node("Mark", &symbol->transform());
    mark->renderer = mark->mark->AddComponent<engine::MeshRenderer>();
    // The mark alone is hidden; the symbol's own object stays on, so its component can show the
    // mark later.
    mark->mark->SetActive(false);
    mark->SetColor(data.color);

    // Comes last so that the three models and the symbol are already children when the item script
    // is added.
    auto* item = root->AddComponent<ItemScript>();
    item->color = data.color;
    item->matIndex = data.matIndex;
    item->matIndex2 = data.matIndex2;
    // The argument true takes in inactive objects as well, so no variant is left with its outline
    // on.
    for (auto* outline : root->GetComponentsInChildren<engine::Outline>(true)) outline->SetEnabled(false);
    return root;
}

}  // namespace

void RegisterItemTemplates(const ItemDatas& catalog) {
    for (const ItemData& data : catalog.AllItems) {
        // The builder runs later, perhaps after the catalog has changed or gone, so it keeps its
        // own copy of the entry instead of a reference.
        ItemData copy = data;
        engine::Templates::Register(ItemTemplates::TemplateName(data), [copy] { return BuildItem(copy); });
    }
}

// Just the items depend on the catalog; the other four register the same builders whatever is
// passed.
void RegisterTemplates(const ItemDatas& catalog) {
    RegisterStickmanTemplate();
    RegisterShelfTemplate();
    RegisterSlotTemplate();
    RegisterGridTemplates();
    RegisterItemTemplates(catalog);
}

}  // namespace scenes

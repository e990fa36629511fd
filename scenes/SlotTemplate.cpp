// The slot template: a pad with its outline, the lock with its opening animation, the price tag
// (a coin and the cost on a dark tag that stands out on the pad) and the effect of buying it.
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiLayer.h"
#include "scenes/GameTemplates.h"
#include "scenes/TemplateParts.h"
#include "scenes/UiParts.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;

namespace scenes {

namespace {

// A world-space tag facing the game camera: 100 canvas units per world unit.
engine::Text* PriceTag(engine::Transform* parent) {
    GameObject* canvasObject =
        parts::Node("Price Canvas", parent, {0, -0.12f, -0.42f}, {55, 0, 0}, engine::Vector3::one() / 100.0f);
    canvasObject->SetLayer(engine::kUiLayer);
    canvasObject->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvasObject->AddComponent<engine::RectTransform>()->SetSizeDelta({140, 60});
    using Layout = engine::UiBuilder::Layout;
    auto* back = engine::UiBuilder::CreateImage("img_priceBack", &canvasObject->transform(),
                                                Layout::Stretch(), Color(0.12f, 0.14f, 0.28f));
    back->cornerRadius = 30;
    back->raycastTarget = false;
    auto* coin = engine::UiBuilder::CreateImage("img_priceCoin", &canvasObject->transform(),
                                                Layout::At({0, 0.5f}, {32, 0}, {46, 46}),
                                                Color(1, 0.82f, 0.25f), "coin");
    coin->raycastTarget = false;
    engine::Text* cost =
        parts::StyledText("Cost", &canvasObject->transform(), Layout::At({1, 0.5f}, {-44, 0}, {84, 60}), "0",
                          44, Color::white(), StandardAssets::TextType::b1);
    cost->alignment = engine::Text::Alignment::MiddleCenter;
    for (engine::Transform* child : canvasObject->transform().children())
        child->gameObject().SetLayer(engine::kUiLayer);
    return cost;
}

GameObject* BuildSlot() {
    GameObject* root = GameObject::Create("Slot");
    auto* slot = root->AddComponent<SlotObject>();
    auto* collider = root->AddComponent<engine::BoxCollider>();
    collider->center = {0, 0.4f, 0};
    collider->size = {1.4f, 0.8f, 1.6f};
    slot->cartPos = {0, 0, 0.35f};
    slot->noCartPos = {0, 0, 0};

    GameObject* model = parts::Node("Model", &root->transform(), slot->cartPos);
    parts::Mesh("Pad", &model->transform(), Mesh::RoundedBox({1.35f, 0.12f, 1.35f}, 0.12f),
                parts::Prop("slot"), {0, 0.06f, 0});
    auto* outline = model->AddComponent<engine::Outline>();
    outline->outlineWidth = 3;
    outline->outlineColor = Color(0.55f, 0.6f, 0.75f);
    slot->model = &model->transform();

    slot->ps_buy = parts::Burst("Buy Burst", &root->transform(), {0, 0.6f, 0}, Color(1, 0.82f, 0.25f), 36, 5,
                                0.22f, 0.8f);
    return root;
}

// The padlock and its price, built when a slot is first locked, in the place it takes among the
// slot's parts: after the model.
void BuildLock(SlotObject& slot) {
    engine::Transform* root = &slot.transform();
    GameObject* lock = parts::Node("Lock", root, {0, 0.55f, 0});
    // Hidden while it is filled, as it was built with the slot.
    lock->SetActive(false);
    if (slot.model != nullptr)
        lock->transform().SetSiblingIndex(slot.model->GetSiblingIndex() + 1);
    parts::Mesh("Lock Body", &lock->transform(), Mesh::RoundedBox({0.55f, 0.45f, 0.22f}, 0.06f),
                parts::Prop("gold"), {0, 0, 0}, {-35, 0, 0});
    parts::Mesh("Shackle", &lock->transform(), Mesh::Torus(0.17f, 0.045f), parts::Prop("steel"),
                {0, 0.25f, 0.1f}, {-35, 0, 0});
    slot.lockAnim = lock->AddComponent<engine::Animator>();
    slot.lockAnim->AddBool("play");
    slot.txt_cost = PriceTag(&lock->transform());
    slot.lockObject = lock;
}

}  // namespace

void RegisterSlotTemplate() {
    engine::Templates::Register("Slot", BuildSlot);
    SlotObject::buildLock = BuildLock;
}

}  // namespace scenes

// The slot template: a pad with its outline, the lock with its opening animation and the cost.
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/Text.h"
#include "scenes/GameTemplates.h"
#include "scenes/TemplateParts.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;

namespace scenes {

namespace {

// Builds one board slot under a single root and fills the fields of its SlotObject. The cart
// offset is set before the model node is made, because the model starts at that offset. The
// collider sits on the root, so it keeps its place when the model is moved between the two
// offsets. The lock starts inactive, which leaves a new slot looking open.
GameObject* BuildSlot() {
    GameObject* root = GameObject::Create("Slot");
    auto* slot = root->AddComponent<SlotObject>();
    auto* collider = root->AddComponent<engine::BoxCollider>();
    collider->center = {0, 0.4f, 0};
    collider->size = {1.4f, 0.8f, 1.6f};
    slot->cartPos = {0, 0, 0.35f};
    slot->noCartPos = {0, 0, 0};

    GameObject* model = parts::Node("Model", &root->transform(), slot->cartPos);
    parts::Mesh("Pad", &model->transform(), Mesh::RoundedBox({1.35f, 0.12f, 1.35f}, 0.12f), parts::Prop("slot"),
                {0, 0.06f, 0});
    auto* outline = model->AddComponent<engine::Outline>();
    outline->outlineWidth = 3;
    outline->outlineColor = Color(0.55f, 0.6f, 0.75f);
    slot->model = &model->transform();

    GameObject* lock = parts::Node("Lock", &root->transform(), {0, 0.55f, 0});
    parts::Mesh("Lock Body", &lock->transform(), Mesh::RoundedBox({0.55f, 0.45f, 0.22f}, 0.06f), parts::Prop("gold"),
                {0, 0, 0}, {-35, 0, 0});
    parts::Mesh("Shackle", &lock->transform(), Mesh::Torus(0.17f, 0.045f), parts::Prop("steel"), {0, 0.25f, 0.1f},
                {-35, 0, 0});
    slot->lockAnim = lock->AddComponent<engine::Animator>();
    slot->lockAnim->AddBool("play");
    // The cost hangs under the lock, so switching the lock object shows or hides both together.
    slot->txt_cost = parts::Label("Cost", &lock->transform(), {0, -0.05f, -0.2f}, {55, 0, 0}, "0", 0.3f,
                                  Color(0.3f, 0.2f, 0.02f), Color(1, 0.95f, 0.7f));
    slot->lockObject = lock;
    lock->SetActive(false);
    return root;
}

}  // namespace

// Passes the function itself, so the registry holds a way to build slots and not a finished slot.
void RegisterSlotTemplate() { engine::Templates::Register("Slot", BuildSlot); }

}  // namespace scenes

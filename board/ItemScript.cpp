// Item looks by state, take-off with its squash, the curved flight onto the live target, landing.
#include "board/ItemScript.h"

#include <algorithm>

#include "board/GameManager.h"
#include "board/SettingsScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/tween/Tweens.h"
#include "framework/SA.h"
#include "rules/BoardSteps.h"
#include "rules/BoardTiming.h"

using engine::Vector3;
using StandardAssets::SA;

// Dresses an item for its model variant and colour, then carries it from where it stands onto a
// target anchor. A flight starts in Move, which lists the item in `movingItems`, fixes a curved
// path and squashes it. Update steps along that path once the squash has ended, and Land takes the
// item off the list, hangs it on the target and runs the caller's action before the board's
// checks. Update switches itself off while `canMove` is false, so the squash's completion has to
// set the flag and switch it on again.
std::vector<ItemScript*> ItemScript::movingItems;

namespace {
engine::MeshRenderer* RendererOf(engine::Transform& t, int childIndex) {
    if (childIndex >= t.childCount())
        return nullptr;
    return t.GetChild(childIndex)->gameObject().GetComponent<engine::MeshRenderer>();
}

// The shown variant becomes child 0, which is where the material code looks for its renderer.
// Awake calls this in rising index order because moving a child to the front leaves the indices
// above it unchanged: showing 1 turns A, B, C into B, A, C, and C is still found at 2.
void ShowVariant(engine::Transform& t, int childIndex, bool show) {
    if (childIndex >= t.childCount())
        return;
    engine::Transform* child = t.GetChild(childIndex);
    child->gameObject().SetActive(show);
    if (show)
        child->SetAsFirstSibling();
}
}  // namespace

void ItemScript::Awake() {
    tr = &transform();
    // Items are created only while a level is built: a new level starts with nothing in flight.
    movingItems.clear();
    int itemType = SA::SaveData.itemType;
    const auto& m = SettingsScript::GetItemMaterials(color);
    ShowVariant(*tr, 0, itemType == 0);
    ShowVariant(*tr, 1, itemType == 1);
    if (itemType == 1 && !m.empty()) {
        if (auto* r = RendererOf(*tr, 0))
            r->SetMaterials({m[0]});
    }
    ShowVariant(*tr, 2, itemType == 2);
    if (itemType == 2 && m.size() >= 2) {
        if (auto* r = RendererOf(*tr, 0))
            r->SetMaterials({m[1], m[1], m[0]});
    }
    outlines = gameObject().GetComponentsInChildren<engine::Outline>(true);
    for (engine::Outline* outline : outlines) {
        if (SA::SaveData.FlatCamera())
            outline->outlineWidth *= 20;
        if (SA::SaveData.blackThinOutlineForEverything) {
            outline->SetEnabled(true);
            outline->outlineColor = engine::Color(0, 0, 0, 1);
        }
    }
}

void ItemScript::SetMaterial(bool dark) {
    const auto& m =
        dark ? SettingsScript::GetItemDarkMaterials(color) : SettingsScript::GetItemMaterials(color);
    if (m.empty())
        return;
    engine::MeshRenderer* r = RendererOf(*tr, 0);
    if (r == nullptr)
        return;
    switch (SA::SaveData.itemType) {
        case 0: {
            // Variant 0 recolours just the slots named by `matIndex` and `matIndex2` in a copy of
            // the list. With the defaults 0 and 1 and three materials, the third stays as it was;
            // a negative or too large index is skipped.
            std::vector<engine::MaterialPtr> list = r->materials();
            for (int slot : {matIndex, matIndex2}) {
                if (slot >= 0 && static_cast<std::size_t>(slot) < list.size())
                    list[static_cast<std::size_t>(slot)] = m[0];
            }
            r->SetMaterials(list);
            break;
        }
        case 1:
            r->SetMaterials({m[0]});
            break;
        case 2:
            if (m.size() >= 2)
                r->SetMaterials({m[1], m[1], m[0]});
            break;
        default:
            break;
    }
}

// With the switch off this returns before the material change too, so a dark item keeps its dark
// look until Move's squash ends.
void ItemScript::MakeCollectible() {
    if (!SA::SaveData.collectibleItemOutline)
        return;
    for (engine::Outline* outline : outlines) {
        outline->SetEnabled(true);
        outline->outlineColor = SettingsScript::GetStickmanOutlineColor(color);
        outline->Refresh();
    }
    SetMaterial(false);
}

void ItemScript::MakeCollected() {
    for (engine::Outline* outline : outlines) {
        outline->SetEnabled(true);
        outline->outlineColor = SettingsScript::GetStickmanOutlineColor(color);
        outline->Refresh();
    }
}

void ItemScript::SetWhiteOutline() {
    if (!SA::SaveData.flyingItemOutline)
        return;
    for (engine::Outline* outline : outlines) {
        outline->SetEnabled(true);
        outline->outlineColor = engine::Color(1, 1, 1, 1);
    }
}

void ItemScript::Move(engine::Transform* t, float delay, std::function<void()> act) {
    // Listed before the delay starts, so an item still waiting to take off already counts as
    // flying. The search keeps a repeated Move from listing it twice.
    if (std::find(movingItems.begin(), movingItems.end(), this) == movingItems.end())
        movingItems.push_back(this);
    target = t;
    action = std::move(act);
    transform().SetParent(nullptr, true);
    SetWhiteOutline();
    const Vector3 up{0, 1, 0};
    Vector3 p0 = transform().position();
    Vector3 p3 = target != nullptr ? target->position() : p0;
    // Control points of a cubic curve in world space: from (0,0,0) to (4,2,0) they are (0,0,0),
    // (2,3,0), (4,3,0), (4,2,0), so the item rises first and comes down onto the anchor from
    // above.
    path = {p0, (p0 + p3) / 2.0f + up * 2.0f, p3 + up, p3};
    Vector3 s = transform().localScale();
    engine::Ref<ItemScript> self(this);
    engine::Tweens::Scale(transform(), {s.x, 0.65f * s.y, s.z}, BoardTiming::squashSeconds)
        ->SetDelay(delay)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([self, s] {
            if (!self)
                return;
            self->canMove = true;
            self->SetUpdating(true);
            self->SetMaterial(false);
            self->deltaMove = 0;
            engine::Ref<ItemScript> again = self;
            engine::Tweens::Scale(self->transform(), s, 0.075f)
                ->SetEase(engine::Ease::OutQuad)
                .OnComplete([again] {
                    if (!again)
                        return;
                    engine::Tweens::Scale(again->transform(), Vector3::one(),
                                          SettingsScript::instance->itemMoveDuration)
                        ->SetEase(engine::Ease::OutQuad);
                });
        });
}

void ItemScript::Update() {
    if (!canMove) {
        SetUpdating(false);  // an item at rest costs the frame nothing until it flies
        return;
    }
    // Progress along the curve, not distance: at a speed of 2 a flight lasts about 0.5 s however
    // far the target is.
    deltaMove += engine::Time::deltaTime() * SettingsScript::instance->itemMoveSpeed;
    float u = std::clamp(deltaMove, 0.0f, 1.0f);
    // The end point follows a target that moves during the flight, while the two middle points
    // stay where take-off put them. Without a target the item ends at the stored point.
    Vector3 live = target != nullptr ? target->position() : path[3];
    // Repeated interpolation gives the cubic curve's point; at u = 0.5 the four points weigh 1/8,
    // 3/8, 3/8 and 1/8.
    Vector3 a = Vector3::Lerp(path[0], path[1], u);
    Vector3 b = Vector3::Lerp(path[1], path[2], u);
    Vector3 c = Vector3::Lerp(path[2], live, u);
    Vector3 d = Vector3::Lerp(a, b, u);
    Vector3 e = Vector3::Lerp(b, c, u);
    transform().SetPosition(Vector3::Lerp(d, e, u));
    // Tests the unclamped progress, so the frame that lands has already placed the item at u = 1,
    // exactly on the end point.
    if (deltaMove > 1)
        Land();
}

void ItemScript::Land() {
    canMove = false;
    deltaMove = 0;
    // `std::remove` returns the end of the list when this item was not in it, so the rules state
    // is told of a landing only for an item that was listed. The erase comes before the action and
    // the checks, because the end-of-level decision does nothing while an item flies.
    const auto flying = std::remove(movingItems.begin(), movingItems.end(), this);
    if (flying != movingItems.end())
        BoardSteps::ItemLanded(GameManager::State());
    movingItems.erase(flying, movingItems.end());
    if (target != nullptr) {
        transform().SetParent(target, true);
        transform().SetLocalRotation(engine::Quaternion::Euler(-30, 90, 0));
        transform().SetLocalPosition(Vector3::zero());
    }
    MakeCollected();
    // Runs before the reactions so that their checks see whatever the action changed.
    if (action)
        action();
    GameManager::React(BoardReactions::settled);
    // Read after the parent change, so the landing bounce works in the anchor's local scale: down
    // to 65% height, back, then to exactly one.
    Vector3 s2 = transform().localScale();
    engine::Ref<ItemScript> self(this);
    engine::Tweens::Scale(transform(), {s2.x, 0.65f * s2.y, s2.z}, 0.1f)
        ->SetEase(engine::Ease::OutQuad)
        .OnComplete([self, s2] {
            if (!self)
                return;
            engine::Ref<ItemScript> again = self;
            engine::Tweens::Scale(self->transform(), s2, 0.075f)
                ->SetEase(engine::Ease::OutQuad)
                .OnComplete([again] {
                    if (again)
                        engine::Tweens::Scale(again->transform(), Vector3::one(), 0.1f)
                            ->SetEase(engine::Ease::OutQuad);
                });
        });
}

// Stickman set-up, looks, the tap as the rules core answers it and the walks (to a slot, one row
// forward, a jump).
#include "board/ClickableObject.h"

#include <algorithm>
#include <cmath>

#include "board/ColorSymbol.h"
#include "board/GameManager.h"
#include "board/SettingsScript.h"
#include "board/SlotObject.h"
#include "board/UndoHistory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Animator.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "framework/SA.h"
#include "rules/BoardLayout.h"
#include "rules/BoardRules.h"
#include "rules/BoardSteps.h"
#include "rules/BoardTiming.h"

using engine::Vector3;
using StandardAssets::SA;

// Sets a stickman up, gives it its looks and carries a tap through to the end of the walk. Click
// asks the rules for a refusal, then claims a slot, marks the walk in the board state and hands
// its steps to RunTap; the walking step goes through MoveToSlot to Move, whose completion undoes
// the motion marks and sets off the arrival reaction. Steps forward share Move, while a change of
// slot uses Jump. Init has to come first, as looks and paths read the fields it stores. All
// stickmen share movingObjects, which holds each one from the start of its walk to a slot until
// the finish.
std::vector<ClickableObject*> ClickableObject::movingObjects;
bool ClickableObject::onceTutorial = false;
bool ClickableObject::onceTutorialShelfClose = false;
void (*ClickableObject::buildChains)(ClickableObject& stickman) = nullptr;

void ClickableObject::Awake() {
    tr = &transform();
    // Every level builds its stickmen afresh, so this resets the shared state per level.
    movingObjects.clear();
    onceTutorial = false;
    onceTutorialShelfClose = false;
}

// A player's tap is unforced, so it meets the input gates and leaves an undo record, unlike the
// partner's click in TakePartner.
void ClickableObject::OnMouseUpAsButton() {
    Click(false);
}

// The fields are stored before the Set calls because those read colour, row, hidden and ice state
// from them. Only the chain's direction is kept here; SetChains ties the partner.
void ClickableObject::Init(Colors color, engine::Vector2Int coor, bool hide, bool ice, ChainDirection chain,
                           int sI) {
    myColor = color;
    stageIndex = sI;
    myCoor = coor;
    isHidden = hide;
    isIced = ice;
    isChained = chain;
    transform().SetLocalPosition(
        SettingsScript::GetBottomPos({static_cast<float>(coor.x), static_cast<float>(coor.y)}, stageIndex));
    SetMaterial();
    SetOutline();
    SetCountText();
    SetCart();
    SetHidden();
    SetIce();
    // The width is multiplied in place, so Init is meant to run once per stickman: a second run
    // would make it 400 times the authored width.
    if (SA::SaveData.FlatCamera()) {
        if (stickmanOutline != nullptr)
            stickmanOutline->outlineWidth *= 20;
        if (cartOutline != nullptr)
            cartOutline->outlineWidth *= 20;
    }
}

// Hidden wins over everything, then the dark variant for rows behind the front. A stickman in row
// 1 may be dark, and MoveForward calls this again at row 0 to give it the normal colour.
void ClickableObject::SetMaterial() {
    engine::MaterialPtr material;
    if (isHidden) {
        material = SettingsScript::GetStickmanMaterial(Colors::NULL_);
    } else if (SA::SaveData.backStickmenDarkColor && myCoor.y > 0) {
        material = SettingsScript::GetStickmanDarkMaterial(myColor);
    } else {
        material = SettingsScript::GetStickmanMaterial(myColor);
    }
    // Comes before the null test below, so the mark follows the colour even when no material was
    // found.
    if (colorSymbol != nullptr)
        colorSymbol->SetColor(isHidden ? Colors::NULL_ : myColor);
    if (material == nullptr)
        return;
    for (engine::SkinnedMeshRenderer* r : stickmanRends) r->SetMaterial(material);
}

// Row 0 is the front. Rows behind it stop after the on/off switch; colours and refresh are for the
// front row.
void ClickableObject::SetOutline() {
    bool front = myCoor.y <= 0;
    bool black = SA::SaveData.blackThinOutlineForEverything;
    bool on = front || black;
    if (stickmanOutline != nullptr)
        stickmanOutline->SetEnabled(on);
    if (cartOutline != nullptr)
        cartOutline->SetEnabled(on);
    if (!front)
        return;
    const engine::Color opaqueBlack(0, 0, 0, 1);
    if (stickmanOutline != nullptr) {
        stickmanOutline->outlineColor =
            black ? opaqueBlack : SettingsScript::GetStickmanOutlineColor(isHidden ? Colors::NULL_ : myColor);
    }
    if (cartOutline != nullptr) {
        // The cart takes the stickman's outline colour only when cartColor is on and the stickman
        // is not hidden; otherwise it uses the neutral NULL_ entry.
        Colors cartKey = isHidden ? Colors::NULL_ : (SA::SaveData.cartColor != 0 ? myColor : Colors::NULL_);
        cartOutline->outlineColor = black ? opaqueBlack : SettingsScript::GetStickmanOutlineColor(cartKey);
    }
    if (stickmanOutline != nullptr)
        stickmanOutline->Refresh();
    if (cartOutline != nullptr)
        cartOutline->Refresh();
}

// With force set, the gates and the undo record are skipped, so a chained pair taken by one tap
// makes a single undo step. The rules are still asked, and are told about the force.
void ClickableObject::Click(bool force) {
    if (!force) {
        // Not the rules' refusals: nothing to show, but a board that can no longer move still ends.
        const char* gate = GameManager::IsPointerOverUIElement() ? "CAN'T CLICK - UI!"
                           : !GameManager::canClick              ? "CAN'T CLICK - GAMEMANAGER!"
                           : isClicked                           ? "ALREADY CLICKED!"
                                                                 : nullptr;
        if (gate != nullptr) {
            engine::Log::Error(gate);
            GameManager::CheckGameConditions();
            return;
        }
    }
    // A stickman of a stage not played is no piece of the board.
    if (boardIndex < 0)
        return;
    BoardState& board = GameManager::State();
    Refusal why = BoardRules::TapRefusal(board, boardIndex, force);
    if (why != Refusal::None) {
        if (why == Refusal::NoEmptySlot)
            mySlot = nullptr;
        // Refusals that concern the pair swing both stickmen together; the others shake this one
        // alone.
        Shake(why == Refusal::Chained || why == Refusal::PairNeedsTwoSlots);
        BoardEvent refusal = BoardEvents::AtCell(BoardEventKind::Refused, myCoor.x, myCoor.y);
        refusal.why = why;
        GameManager::Refused(refusal, transform().position());
        return;
    }
    // Has to come before the slot, the grid list and the board state change, so that the record is
    // of the board before the move.
    if (!force)
        UndoHistory::BeforeMove();
    // The index is used without a check because a board with no empty slot was refused above.
    const int slot = BoardRules::GetSlot(board);
    mySlot = GameManager::instance->slots[static_cast<std::size_t>(slot)];

    isClicked = true;
    auto& grid = GameManager::GetBottomObjects();
    // The stickman leaves the grid list before CloseColumn calls MoveBottom for its cell.
    grid.erase(std::remove(grid.begin(), grid.end(), this), grid.end());
    // The state changes before the event and the reactions, so whatever they read from the board
    // already includes this walk.
    BoardSteps::StartWalk(board, boardIndex, slot);
    BoardEvent walk = BoardEvents::AtCell(BoardEventKind::WalkStarted, myCoor.x, myCoor.y);
    walk.slot = static_cast<std::int8_t>(mySlot->index);
    GameManager::Emit(walk);
    if (headTarget != nullptr)
        engine::Tweens::LocalMoveY(*headTarget, 2.5f, 0.4f);
    SetOutline();
    // Only names the steps; the order in which they run is decided by RunTap.
    struct Steps {
        ClickableObject& self;
        bool force;
        void WalkToSlot() { self.MoveToSlot(); }
        void CloseColumn() { GameManager::MoveBottom(self.myCoor.x, self.myCoor.y, nullptr); }
        void CountShelfChains() { GameManager::CheckShelfChains(); }
        void CountIces() { GameManager::CheckIces(); }
        void TakePartner() {
            if (self.isChained == ChainDirection::NONE)
                return;
            // Tapping A forces a click on B. B's own force flag keeps it from clicking A back, so
            // the pair cannot loop, and each side then drops its own chain in CheckChain.
            if (!force && self.chainedObj != nullptr)
                self.chainedObj->Click(true);
            self.CheckChain();
        }
    };
    BoardReactions::RunTap(Steps{*this, force});
}

// A boardIndex of -1 makes this a no-op, so callers need not ask whether the stickman belongs to
// the played stage.
void ClickableObject::Keep(void (*step)(BoardState& board, int stickman)) {
    if (boardIndex >= 0)
        step(GameManager::State(), boardIndex);
}

// Run before a new shake or a walk, so that an old tween does not go on turning the same stickman.
void ClickableObject::CompleteShake() {
    if (shakeTween != nullptr && shakeTween->IsActive())
        shakeTween->Complete();
}

// A plain shake turns the stickman itself. A chain shake hangs both stickmen under the chain's
// pivot and turns that, so the pair swings as one body; without a pivot it falls back to the plain
// one.
void ClickableObject::Shake(bool chain) {
    CompleteShake();
    if (!chain) {
        shakeTween = engine::Tweens::PunchRotation(transform(), {0, 10, 0}, 0.8f, 5, 0.2f);
        return;
    }
    // The partner's shake ends before its parent is read below, so that a temporary pivot is not
    // remembered as its home.
    if (chainedObj != nullptr)
        chainedObj->CompleteShake();
    engine::Transform* pivot = isChained == ChainDirection::RIGHT ? rightChainPivot : leftChainPivot;
    if (pivot == nullptr) {
        shakeTween = engine::Tweens::PunchRotation(transform(), {0, 10, 0}, 0.8f, 5, 0.2f);
        return;
    }
    engine::Transform* myParent = transform().parent();
    ClickableObject* partner = chainedObj;
    engine::Transform* partnerParent = partner != nullptr ? partner->transform().parent() : nullptr;
    engine::Transform* pivotParent = pivot->parent();
    // The pivot is detached first: if it sits under this stickman, making the stickman its child
    // would close a loop in the hierarchy.
    pivot->SetParent(nullptr, true);
    transform().SetParent(pivot, true);
    if (partner != nullptr)
        partner->transform().SetParent(pivot, true);
    engine::Ref<ClickableObject> self(this), other(partner);
    shakeTween = engine::Tweens::PunchRotation(*pivot, {0, 10, 0}, 0.8f, 5, 0.2f);
    if (shakeTween != nullptr) {
        // Undoes the re-parenting in reverse: the stickmen leave the pivot before it returns to
        // its own parent. The references skip a stickman destroyed during the shake.
        shakeTween->OnComplete([self, other, pivot, myParent, partnerParent, pivotParent] {
            if (self)
                self->transform().SetParent(myParent, true);
            if (other)
                other->transform().SetParent(partnerParent, true);
            pivot->SetParent(pivotParent, true);
        });
    }
    // Both hold the same tween, so CompleteShake on either one ends the shared shake.
    if (partner != nullptr)
        partner->shakeTween = shakeTween;
}

// Reads mySlot without a test, so it must be set first, as Click does. The start is given as the
// grid cell, not as the present position.
std::vector<Vector3> ClickableObject::WalkPath() const {
    return BoardLayout::WalkPath(*SettingsScript::instance, SA::SaveData.slotCount, stageIndex,
                                 SettingsScript::StageWidth(stageIndex, false),
                                 {static_cast<float>(myCoor.x), static_cast<float>(myCoor.y)},
                                 mySlot->transform().position(), SA::SaveData.directlyToSlot);
}

void ClickableObject::MoveToSlot() {
    // The slot points back at its stickman from the start of the walk, not from the arrival.
    mySlot->myObj = this;
    engine::Ref<ClickableObject> self(this);
    Move(WalkPath(), true, [self] {
        if (!self)
            return;
        GameManager::Emit(BoardEvents::InSlot(BoardEventKind::Arrived, self->SlotIndex()));
        GameManager::React(BoardReactions::arrived, self.get());
    });
}

// Moves along `path` at constant speed, turning toward the next point, then runs `act`. Only walks
// to a slot enter movingObjects; for a step forward the erase at the end simply finds nothing.
void ClickableObject::Move(std::vector<Vector3> path, bool toSlot, std::function<void()> act) {
    if (!isIced && anim != nullptr)
        anim->SetBool("isWalking", true);
    if (toSlot)
        movingObjects.push_back(this);
    CompleteShake();
    isMoving = true;
    Keep(BoardSteps::StartMotion);
    // An empty path becomes the present position, so that path[0] exists below.
    if (path.empty())
        path.push_back(transform().position());

    // The heading is the next point still to reach; the tween reports indices into its own list,
    // which starts with the point we stand on when that differs from path[0].
    // One record for the heading and the points it is taken from, shared by the callbacks.
    struct Walk {
        Vector3 heading;
        std::vector<Vector3> path;
    };
    // Braces evaluate left to right, so path[0] is copied before `path` is moved from. After this
    // line only `points` may be used.
    auto walk = std::make_shared<Walk>(Walk{path[0], std::move(path)});
    const std::vector<Vector3>& points = walk->path;
    const Vector3 from = transform().position();
    bool startsOnFirst = engine::Mathf::Approximately(from.x, points[0].x) &&
                         engine::Mathf::Approximately(from.y, points[0].y) &&
                         engine::Mathf::Approximately(from.z, points[0].z);
    int offset = startsOnFirst ? 0 : 1;
    engine::Ref<ClickableObject> self(this);
    engine::TweenPtr tween = engine::Tweens::Path(transform(), points, SettingsScript::instance->moveSpeed);
    tween->SetSpeedBased(true).SetEase(engine::Ease::Linear);
    tween->OnWaypointChange([walk, offset](int index) {
        // With three points and a start elsewhere, offset is 1: index 0 gives -1 and the heading
        // stays path[0], index 1 gives 0 and heads for path[1], index 3 gives 2 and changes
        // nothing, as no point follows.
        int reached = index - offset;  // index of the last point of `path` reached
        if (reached >= 0 && reached + 1 < static_cast<int>(walk->path.size()))
            walk->heading = walk->path[static_cast<std::size_t>(reached + 1)];
    });
    tween->OnUpdate([self, walk] {
        if (!self)
            return;
        engine::Transform& t = self->transform();
        Vector3 d = (walk->heading - t.position()).normalized();
        // On the point itself there is no direction to look in, so the rotation stays as it is.
        if (d == Vector3::zero())
            return;
        // A fraction of the turn still left: 0.02 seconds at a speed of 10 turns 0.2 of the
        // remaining angle, so the turn slows as it nears the heading.
        float k = engine::Time::deltaTime() * SettingsScript::instance->rotationSpeed;
        t.SetRotation(engine::Quaternion::Slerp(t.rotation(), engine::Quaternion::LookRotation(d), k));
    });
    tween->OnComplete([self, toSlot, act = std::move(act)] {
        if (!self)
            return;
        if (self->anim != nullptr)
            self->anim->SetBool("isWalking", false);
        self->isMoving = false;
        self->Keep(BoardSteps::EndMotion);
        // Motion has ended by now, but the walk ends only here, possibly after the turn below,
        // hence the second check that the stickman still exists. It leaves movingObjects and the
        // state's walk before `act`, so the reactions no longer count it as walking.
        auto finish = [self, act] {
            if (!self)
                return;
            auto& moving = ClickableObject::movingObjects;
            moving.erase(std::remove(moving.begin(), moving.end(), self.get()), moving.end());
            self->Keep(BoardSteps::EndWalk);
            if (act)
                act();
        };
        // A direct walk can end facing any way, so the stickman first turns to 180 degrees and
        // stays in movingObjects until that is done.
        if (toSlot && SA::SaveData.directlyToSlot) {
            engine::TweenPtr turn = engine::Tweens::Rotate(
                self->transform(), {0, 180, 0}, BoardTiming::turnSeconds, engine::RotateMode::FastBeyond360);
            turn->OnComplete(finish);
        } else {
            finish();
        }
    });
}

// The row is lowered first, so the event, the looks and the target all use the new cell: from (2,
// 1) the event reports (2, 0).
void ClickableObject::MoveForward(bool revealed) {
    myCoor.y -= 1;
    GameManager::Emit(BoardEvents::AtCell(BoardEventKind::StickmanStepped, myCoor.x, myCoor.y));
    if (myCoor.y <= 0) {
        // Revealing it sets its looks as they are; otherwise only the front row's look changes.
        if (revealed && isHidden) {
            CheckHidden();
        } else {
            SetMaterial();
            SetOutline();
        }
    }
    Move({SettingsScript::GetBottomPos({static_cast<float>(myCoor.x), static_cast<float>(myCoor.y)}, 0)},
         false, [] { GameManager::React(BoardReactions::settled); });
}

// The old slot is cleared before the new one is claimed, so a jump to the slot already held would
// still leave it held. `s` must not be null.
void ClickableObject::ChangeSlot(SlotObject* s) {
    if (mySlot != nullptr)
        mySlot->myObj = nullptr;
    mySlot = s;
    s->myObj = this;
    isJumping = true;
    GameManager::Emit(BoardEvents::InSlot(BoardEventKind::JumpStarted, s->index));
    engine::Ref<ClickableObject> self(this);
    Jump(&s->transform(), [self] {
        if (!self)
            return;
        // The flag and the state are cleared before the event and the reaction, which therefore
        // meet a stickman that has landed.
        self->isJumping = false;
        self->Keep(BoardSteps::EndJump);
        GameManager::Emit(BoardEvents::InSlot(BoardEventKind::JumpEnded, self->SlotIndex()));
        GameManager::React(BoardReactions::jumped, self.get());
    });
}

// One hop, 0.25 high. The target's position is read once, at the start.
void ClickableObject::Jump(engine::Transform* target, std::function<void()> act) {
    engine::TweenPtr tween =
        engine::Tweens::Jump(transform(), target->position(), 0.25f, 1, BoardTiming::jumpSeconds);
    tween->SetEase(engine::Ease::Linear);
    if (act)
        tween->OnComplete(std::move(act));
}

// Which lessons to show when a level starts, and the first level's staged finish.
#include "presentation/TutorialManager.h"

#include <algorithm>

#include "board/ClickableObject.h"
#include "board/FeedbackScript.h"
#include "board/GameManager.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "framework/PanelManager.h"
#include "framework/SA.h"
#include "presentation/TutorialHand.h"
#include "rules/BoardTiming.h"

using StandardAssets::SA;

// Turns board events and the save's lesson flags into panels shown one at a time. Events reach the
// listener set up in Awake, which calls Init for a new board, OfferSlot for a slot to buy, or the
// staged finish; these fetch panels through Lesson and pass them to Show. Show and ShowNext keep
// current_ and the waiting_ queue in step, and Update notices panels that were closed elsewhere.
// LateUpdate hides the whole layer behind a result screen without touching that state.
engine::SingletonRef<TutorialManager> TutorialManager::instance;

void TutorialManager::Awake() {
    instance = this;
    // The lessons the board's events call for: those of a new board, the locked slot to buy, the
    // first level's last one.
    board_.Listen([this](const BoardEvent& e) {
        // A manager that has been replaced may still be subscribed; it must not react beside the
        // new one.
        if (instance != this)
            return;
        if (e.kind == BoardEventKind::SlotOffered) {
            const auto& slots = GameManager::instance->slots;
            if (e.slot >= 0 && e.slot < static_cast<int>(slots.size()))
                OfferSlot(*slots[static_cast<std::size_t>(e.slot)]);
        } else if (e.kind == BoardEventKind::HandOver) {
            // The second panel goes first, so it is not pushed back into the queue when the last
            // panel takes the screen. TakeHandOver supplies what runs once that panel's time is
            // up.
            CloseSecondPanel();
            EnableForthPanel(GameManager::TakeHandOver());
        } else if (e.kind == BoardEventKind::LevelBuilt) {
            Init();
        } else if (e.kind == BoardEventKind::Undone && offered_ != nullptr) {
            // The board was built again: the end check that follows offers the slot again if
            // buying it is still the only way on.
            offered_ = nullptr;
            // Hiding uses the field itself, not Lesson, so a panel that was never built is not
            // built just to be hidden.
            Show(tutBuySlot, false);
            if (tutHand != nullptr)
                tutHand->PointAt(nullptr);
        }
    });
}

engine::GameObject* TutorialManager::Lesson(engine::GameObject* TutorialManager::*field) {
    if (this->*field == nullptr && buildLesson) {
        // Awoken when first shown, as the panels built with the scene are.
        engine::World::ConstructionScope scope;
        // Stored in the field, so later calls return the same panel. If the builder returns null,
        // the next call tries again.
        this->*field = buildLesson(field);
    }
    return this->*field;
}

void TutorialManager::Show(engine::GameObject* panel, bool show, bool now) {
    if (panel == nullptr)
        return;
    // Removed before anything else, so a panel is never queued twice and a hidden one cannot come
    // up later.
    std::erase(waiting_, panel);
    if (!show) {
        panel->SetActive(false);
        if (current_ == panel) {
            current_ = nullptr;
            ShowNext();
        }
        return;
    }
    if (current_ == panel)
        return;
    if (current_ != nullptr && now) {
        current_->SetActive(false);
        // The covered lesson goes to the front. With A showing and B waiting, showing C with `now`
        // leaves A, B in the queue; closing C brings back A, then B.
        waiting_.push_front(current_);
        current_ = nullptr;
    }
    if (current_ != nullptr) {
        waiting_.push_back(panel);
        return;
    }
    current_ = panel;
    panel->SetActive(true);
}

void TutorialManager::ShowNext() {
    if (current_ != nullptr || waiting_.empty())
        return;
    current_ = waiting_.front();
    waiting_.pop_front();
    current_->SetActive(true);
}

void TutorialManager::OfferSlot(SlotObject& slot) {
    // The same offer can arrive repeatedly; without this check the hand's tap would restart and a
    // lesson the player had closed would reopen.
    if (offered_ == &slot)
        return;
    offered_ = &slot;
    if (tutHand != nullptr)
        tutHand->PointAt(&slot);
    engine::GameObject* lesson = Lesson(&TutorialManager::tutBuySlot);
    if (lesson == nullptr)
        return;
    if (engine::Transform* line = lesson->transform().Find("txt_lesson")) {
        if (auto* text = line->gameObject().GetComponent<engine::Text>()) {
            // The text with its "{cost}" mark is saved before the first replacement, since the
            // label then holds a number and a later slot may have another price.
            if (buySlotText_.empty())
                buySlotText_ = text->text;
            text->text = FeedbackScript::WithCost(buySlotText_, slot.cost);
        }
    }
    Show(lesson, true, true);
}

void TutorialManager::Update() {
    // Bought, or too late to buy.
    if (offered_ != nullptr && (offered_->active || !SA::IsGame())) {
        offered_ = nullptr;
        Show(tutBuySlot, false);
    }
    // A lesson closed by its own control makes room for the next.
    if (current_ != nullptr && !current_->activeSelf())
        current_ = nullptr;
    ShowNext();
}

void TutorialManager::LateUpdate() {
    // Checked after the frame's routines, where the result screen opens, and before drawing.
    // Stepping aside neither closes a lesson nor marks it learnt.
    using StandardAssets::PanelManager;
    using StandardAssets::PanelType;
    PanelManager* panels = PanelManager::manager;
    bool result = panels != nullptr && (panels->Shown(PanelType::win) || panels->Shown(PanelType::lose));
    // Equal values mean the layer is in the wrong state, so SetActive is called only on a change.
    // Switching the layer leaves each panel's activeSelf alone, and Update does not mistake the
    // lessons for closed ones.
    if (lessonLayer != nullptr && lessonLayer->activeSelf() == result)
        lessonLayer->SetActive(!result);
}

void TutorialManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

// The order of the checks is the order of the queue: the first match shows if nothing else is up,
// and the rest wait. Obstacle flags are set only by the Close methods, so a lesson left unclosed
// is offered again on a later board.
void TutorialManager::Init() {
    auto& save = SA::SaveData;
    const auto& shelves = GameManager::GetTopObjects();
    const auto& stickmen = GameManager::GetBottomObjects();
    auto anyShelf = [&](auto pred) { return std::any_of(shelves.begin(), shelves.end(), pred); };
    auto anyStickman = [&](auto pred) { return std::any_of(stickmen.begin(), stickmen.end(), pred); };

    if (SA::GetLevel() == 0) {
        Show(Lesson(&TutorialManager::tutFirst), true);
        if (tutHand != nullptr)
            tutHand->Begin();
    }
    if (!save.tutChainedShelf && anyShelf([](ShelfObject* s) { return s->isChained; })) {
        Show(Lesson(&TutorialManager::tutChainedShelf), true);
    }
    if (!save.tutHiddenShelf && anyShelf([](ShelfObject* s) { return s->isHidden; })) {
        Show(Lesson(&TutorialManager::tutHiddenShelf), true);
    }
    if (!save.tutHiddenStickman && anyStickman([](ClickableObject* s) { return s->isHidden; })) {
        Show(Lesson(&TutorialManager::tutHiddenStickman), true);
    }
    if (!save.tutIcedStickman && anyStickman([](ClickableObject* s) { return s->isIced; })) {
        Show(Lesson(&TutorialManager::tutIcedStickman), true);
    }
    if (!save.tutChainedStickman &&
        anyStickman([](ClickableObject* s) { return s->isChained != ChainDirection::NONE; })) {
        Show(Lesson(&TutorialManager::tutChainedStickman), true);
    }
    // Pairs each colour with its save flag and panel field through member pointers, so one loop
    // serves them all and a panel is built only when its colour appears.
    struct ColorLesson {
        Colors color;
        bool StandardAssets::SaveData::*flag;
        engine::GameObject* TutorialManager::*panel;
    };
    const ColorLesson lessons[] = {
        {Colors::BLUE, &StandardAssets::SaveData::tutBlue, &TutorialManager::tutBlue},
        {Colors::YELLOW, &StandardAssets::SaveData::tutYellow, &TutorialManager::tutYellow},
        {Colors::PURPLE, &StandardAssets::SaveData::tutPurple, &TutorialManager::tutPurple},
        {Colors::PINK, &StandardAssets::SaveData::tutPink, &TutorialManager::tutPink},
        {Colors::BROWN, &StandardAssets::SaveData::tutBrown, &TutorialManager::tutBrown},
    };
    for (const ColorLesson& lesson : lessons) {
        if (save.*lesson.flag)
            continue;
        if (!anyStickman([&](ClickableObject* s) { return s->myColor == lesson.color; }))
            continue;
        Show(Lesson(lesson.panel), true);
        // Colour lessons have no Close method here, so they count as shown as soon as they are
        // queued, even if the level ends before their turn.
        save.*lesson.flag = true;
    }
    SA::Save();
}

// The pattern for the obstacle lessons: set the flag, hide the panel, which lets the next one up,
// then save so that the lesson does not return in a later session.
void TutorialManager::CloseChainedShelf() {
    SA::SaveData.tutChainedShelf = true;
    Show(tutChainedShelf, false);
    SA::Save();
}

void TutorialManager::CloseHiddenShelf() {
    SA::SaveData.tutHiddenShelf = true;
    Show(tutHiddenShelf, false);
    SA::Save();
}

void TutorialManager::CloseHiddenStickman() {
    SA::SaveData.tutHiddenStickman = true;
    Show(tutHiddenStickman, false);
    SA::Save();
}

void TutorialManager::CloseIcedStickman() {
    SA::SaveData.tutIcedStickman = true;
    Show(tutIcedStickman, false);
    SA::Save();
}

void TutorialManager::CloseChainedStickman() {
    SA::SaveData.tutChainedStickman = true;
    Show(tutChainedStickman, false);
    SA::Save();
}

// Sets no flag, as this panel belongs to the staged finish; the call does nothing if the panel was
// never built.
void TutorialManager::CloseSecondPanel() {
    Show(tutSecond, false);
}

// Covers whatever lesson is showing and starts the timer at once, so the panel closes without a
// tap.
void TutorialManager::EnableForthPanel(std::function<void()> act) {
    action = std::move(act);
    Show(Lesson(&TutorialManager::tutForth), true, true);
    CloseForthPanel();
}

// Only schedules the closing; CFP does it after the delay.
void TutorialManager::CloseForthPanel() {
    engine::Invoke(this, &TutorialManager::CFP, BoardTiming::tutorialLastPanelSeconds);
}

// The action runs while the panel is still up, so what it starts is under way before the next
// lesson can appear.
void TutorialManager::CFP() {
    if (action)
        action();
    Show(tutForth, false);
}

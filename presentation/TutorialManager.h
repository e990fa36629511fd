// One-time lesson panels (the first level's opening and staged finish, every obstacle and new
// colour not shown yet), one at a time so each is read whole; and, whenever only buying the
// locked slot can move the board, the lesson that it can be bought.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "board/GameManager.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class SlotObject;
class TutorialHand;

class TutorialManager : public engine::Component {
public:
    static engine::SingletonRef<TutorialManager> instance;

    engine::GameObject* tutFirst = nullptr;
    engine::GameObject* tutSecond = nullptr;
    engine::GameObject* tutForth = nullptr;
    engine::GameObject* tutChainedShelf = nullptr;
    engine::GameObject* tutHiddenShelf = nullptr;
    engine::GameObject* tutHiddenStickman = nullptr;
    engine::GameObject* tutIcedStickman = nullptr;
    engine::GameObject* tutChainedStickman = nullptr;
    engine::GameObject* tutBlue = nullptr;
    engine::GameObject* tutYellow = nullptr;
    engine::GameObject* tutPurple = nullptr;
    engine::GameObject* tutPink = nullptr;
    engine::GameObject* tutBrown = nullptr;
    /// Says that the locked slot can be bought; its text holds "{cost}" for the slot's price.
    engine::GameObject* tutBuySlot = nullptr;
    std::function<void()> action;
    /// Points at the stickman to tap on the first level.
    TutorialHand* tutHand = nullptr;
    /// Holds the lesson panels and the hand: it steps aside while a result screen shows, each
    /// lesson keeping its own state.
    engine::GameObject* lessonLayer = nullptr;
    /// Builds the lesson panel that goes in a field, under the lesson layer.
    std::function<engine::GameObject*(engine::GameObject* TutorialManager::*)> buildLesson;

    /// The lesson panel in `field`, built the first time it is asked for: a level shows one or
    /// two of them at most. A field still null is a lesson never shown.
    engine::GameObject* Lesson(engine::GameObject* TutorialManager::*field);

    void Init();
    void CloseChainedShelf();
    void CloseHiddenShelf();
    void CloseHiddenStickman();
    void CloseIcedStickman();
    void CloseChainedStickman();
    void CloseSecondPanel();
    void EnableForthPanel(std::function<void()> act);
    void CloseForthPanel();
    /// Closes the fourth panel: runs the stored action, if any, then hides tutForth.
    void CFP();
    /// Only buying `slot` can move the board: the buy lesson goes up at once and the hand points
    /// at the padlock, until the slot is bought or the game ends.
    void OfferSlot(SlotObject& slot);
    /// The slot offered and not bought yet, or none.
    SlotObject* offeredSlot() const { return offered_; }

    /// Shows `panel` when no other lesson is showing, else after the ones before it; `now` puts
    /// it up at once, the lesson it covers coming back after it. Hiding takes it off the queue.
    void Show(engine::GameObject* panel, bool show, bool now = false);
    /// The lesson on screen, or none.
    engine::GameObject* current() const { return current_; }
    /// Lessons waiting their turn, next first.
    const std::deque<engine::GameObject*>& waiting() const { return waiting_; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ShowNext();

    engine::GameObject* current_ = nullptr;
    SlotObject* offered_ = nullptr;
    BoardSubscription board_;
    std::string buySlotText_;
    std::deque<engine::GameObject*> waiting_;
};

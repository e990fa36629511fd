// One-time lesson panels: the first level's opening panels and staged finish, and a panel for
// every obstacle and new stickman colour the player has not been shown yet.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class TutorialHand;

class TutorialManager : public engine::Component {
public:
    static TutorialManager* instance;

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
    std::function<void()> action;
    /// Points at the stickman to tap on the first level.
    TutorialHand* tutHand = nullptr;

    void Init();
    void CloseChainedShelf();
    void CloseHiddenShelf();
    void CloseHiddenStickman();
    void CloseIcedStickman();
    void CloseChainedStickman();
    void CloseSecondPanel();
    void EnableForthPanel(std::function<void()> act);
    void CloseForthPanel();
    void CFP();

protected:
    void Awake() override;
    void OnDestroy() override;
};

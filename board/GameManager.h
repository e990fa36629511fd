// The board of one played level: the slot row, the stickmen and shelves still standing on each
// stage, the tap and haptic gates, and every board rule (slot choice, column close-up, packing,
// end of level), plus the level start and finish reports and the camera placement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

class ClickableObject;
class ShelfObject;
class SlotObject;

class GameManager : public engine::Component {
public:
    /// One stage's standing pieces (stage 0 is the one played).
    struct StageData {
        std::vector<ClickableObject*> bottomObjects;
        std::vector<ShelfObject*> topObjects;
    };

    static GameManager* instance;
    /// Taps on stickmen are refused while false; set when the board starts.
    static bool canClick;
    /// A haptic effect plays only while true; playing one closes it for 0.1 s of frame time.
    static bool canPlayHaptic;

    std::vector<SlotObject*> slots;
    engine::ParticleSystem* ps_win = nullptr;
    std::vector<StageData> stageDatas;
    float hapticTime = 0;

    static std::vector<ClickableObject*>& GetBottomObjects();
    static std::vector<ShelfObject*>& GetTopObjects();
    static SlotObject* GetSlot();
    static bool HasSlotForTwo();
    static bool IsFrontEmpty(const ClickableObject& stickman);
    static void MoveBottom(int columnIndex, int rowIndex, ClickableObject* beforeObj);
    static void MoveTop(int columnIndex);
    static void OrderSlots();
    static void CheckSlots();
    static void CheckShelfChains();
    static void CheckIces();
    static void CheckGameConditions();
    static bool SlotEmpty();
    static bool SlotFull();
    static bool NoCollect();
    static bool OnlyChain();
    static bool IsPointerOverUIElement();

    void GameStart();
    void GameEnd(bool win);
    void SetCamera();
    void EventTutorial(const std::string& step);
    void EventCustomExample();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::uint64_t startListener_ = 0;
    std::uint64_t endListener_ = 0;
};

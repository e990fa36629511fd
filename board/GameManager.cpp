// The board's operations as the rules core decides them (slot choice, column close-up, packing,
// end of level), the gates, the level reports and the camera placement.
#include "board/GameManager.h"

#include <algorithm>
#include <set>
#include <utility>

#include "board/BoardView.h"
#include "board/CameraFraming.h"
#include "board/ClickableObject.h"
#include "board/ItemScript.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayer.h"
#include "framework/SA.h"
#include "rules/BoardPlans.h"
#include "rules/BoardRules.h"

using StandardAssets::SA;

engine::SingletonRef<GameManager> GameManager::instance;
bool GameManager::canClick = false;
bool& GameManager::canPlayHaptic = StandardAssets::SA::canPlayHaptic;

namespace {
// Past the sound manager's start lock (0.08 s), so that a loss at the start plays its sound.
constexpr float kFirstCheckSeconds = 0.1f;

std::vector<ClickableObject*> noStickmen;
std::vector<ShelfObject*> noShelves;
}  // namespace

void GameManager::Awake() {
    instance = this;
    slots.clear();
    stageDatas.clear();
}

void GameManager::Start() {
    startListener_ = SA::onStart.Add([this] { GameStart(); });
    endListener_ = SA::onEnd.Add([this](bool win) { GameEnd(win); });
    canClick = true;
}

void GameManager::OnDestroy() {
    SA::onStart.Remove(startListener_);
    SA::onEnd.Remove(endListener_);
    if (instance == this)
        instance = nullptr;
}

void GameManager::Update() {
    if (canPlayHaptic)
        return;
    hapticTime += engine::Time::deltaTime();
    if (hapticTime >= 0.1f) {
        canPlayHaptic = true;
        hapticTime = 0;
    }
}

BoardSubscription::~BoardSubscription() {
    if (id_ != 0 && GameManager::instance != nullptr)
        GameManager::instance->events.Unlisten(id_);
}

void BoardSubscription::Listen(BoardEventHub::Listener listener) {
    if (GameManager::instance != nullptr)
        id_ = GameManager::instance->events.Listen(std::move(listener));
}

void GameManager::Emit(const BoardEvent& event) {
    if (instance != nullptr)
        instance->events.Emit(event);
}

void GameManager::HandOver(std::function<void()> action, const BoardEvent& event) {
    if (instance == nullptr) {
        if (action)
            action();
        return;
    }
    instance->handOver_ = std::move(action);
    instance->events.Emit(event);
    if (std::function<void()> untaken = TakeHandOver())
        untaken();
}

std::function<void()> GameManager::TakeHandOver() {
    return instance != nullptr ? std::exchange(instance->handOver_, {}) : std::function<void()>{};
}

std::vector<ClickableObject*>& GameManager::GetBottomObjects() {
    if (instance == nullptr || instance->stageDatas.empty())
        return noStickmen;
    return instance->stageDatas[0].bottomObjects;
}

std::vector<ShelfObject*>& GameManager::GetTopObjects() {
    if (instance == nullptr || instance->stageDatas.empty())
        return noShelves;
    return instance->stageDatas[0].topObjects;
}

SlotObject* GameManager::GetSlot() {
    const int slot = BoardRules::GetSlot(BoardView::Take().state);
    return slot < 0 ? nullptr : instance->slots[static_cast<std::size_t>(slot)];
}

bool GameManager::HasSlotForTwo() {
    return BoardRules::HasSlotForTwo(BoardView::Take().state);
}

bool GameManager::IsFrontEmpty(const ClickableObject& s) {
    return BoardRules::IsFrontEmpty(BoardView::Take().state, BoardView::StickmanOf(s, true));
}

void GameManager::MoveBottom(int columnIndex, int rowIndex, ClickableObject* beforeObj) {
    BoardView view = BoardView::Take();
    std::vector<BoardPlans::ColumnStep> steps;
    BoardPlans::CloseColumn(view.state, columnIndex, rowIndex, view.IndexOf(beforeObj), steps);
    for (const BoardPlans::ColumnStep& step : steps) {
        view.stickmen[static_cast<std::size_t>(step.stickman)]->MoveForward(step.revealed);
    }
}

void GameManager::MoveTop(int columnIndex) {
    BoardView view = BoardView::Take();
    std::vector<BoardPlans::ShelfMove> moves;
    BoardPlans::CloseShelfColumn(view.state, columnIndex, moves);
    for (const BoardPlans::ShelfMove& move : moves)
        view.shelves[static_cast<std::size_t>(move.shelf)]->MoveForward(move.index);
}

void GameManager::OrderSlots() {
    if (instance == nullptr)
        return;
    BoardView view = BoardView::Take();
    for (const BoardPlans::SlotJump& jump : BoardPlans::OrderSlots(view.state)) {
        view.stickmen[static_cast<std::size_t>(jump.stickman)]->ChangeSlot(
            instance->slots[static_cast<std::size_t>(jump.slot)]);
    }
}

void GameManager::CheckSlots() {
    if (instance == nullptr)
        return;
    const BoardView view = BoardView::Take();
    for (std::int8_t slot : BoardPlans::SlotsToFeed(view.state)) {
        // Whoever stands there now: a stickman fed before may have moved on.
        if (ClickableObject* s = instance->slots[static_cast<std::size_t>(slot)]->myObj)
            s->CheckShelves();
    }
}

void GameManager::React(std::span<const Reaction> reactions, ClickableObject* who) {
    struct Checks {
        ClickableObject* who;
        void PackSlots() { GameManager::OrderSlots(); }
        void Collect() {
            if (who != nullptr)
                who->CheckShelves();
        }
        void FeedSlots() { GameManager::CheckSlots(); }
        void Judge() { GameManager::CheckGameConditions(); }
    };
    BoardReactions::Run(reactions, Checks{who});
}

void GameManager::CheckShelfChains() {
    BoardView view = BoardView::Take();
    std::vector<BoardPlans::Countdown> hits;
    BoardPlans::CountShelfChains(view.state, SA::SaveData.shelfGlass, hits);
    for (const BoardPlans::Countdown& hit : hits) {
        const auto i = static_cast<std::size_t>(hit.index);
        view.shelves[i]->CheckChain(view.state.shelves[i].chainCount, hit.released);
    }
}

void GameManager::CheckIces() {
    BoardView view = BoardView::Take();
    std::vector<BoardPlans::Countdown> hits;
    BoardPlans::CountIces(view.state, hits);
    for (const BoardPlans::Countdown& hit : hits)
        view.stickmen[static_cast<std::size_t>(hit.index)]->CheckIce(hit.released);
}

void GameManager::CheckGameConditions() {
    // Asked first, so that a board in motion is not read at all.
    if (!SA::IsGame() ||
        BoardRules::InMotion(ClickableObject::movingObjects.size(), ItemScript::movingItems.size()))
        return;
    const BoardView view = BoardView::Take();
    switch (BoardRules::Judge(view.state)) {
        case BoardRules::Verdict::None:
            return;
        case BoardRules::Verdict::Win:
            Emit({.kind = BoardEventKind::Won});
            if (instance != nullptr && instance->ps_win != nullptr)
                instance->ps_win->Play();
            SA::EndGame(true, 1.0f, false, true);
            return;
        case BoardRules::Verdict::OfferSlot:
            Emit(BoardEvents::InSlot(BoardEventKind::SlotOffered, BoardRules::SlotToBuy(view.state)));
            return;
        case BoardRules::Verdict::Lose:
            engine::Log::Info("NO MOVES LEFT!");
            Emit({.kind = BoardEventKind::Lost, .loss = BoardRules::LossOf(view.state)});
            SA::EndGame(false, 0.5f, false, true);
            return;
    }
}

bool GameManager::BoardSettling() {
    return BoardRules::BoardSettling(BoardView::Take().state);
}

bool GameManager::NoMovesLeft() {
    return instance != nullptr && BoardRules::NoMovesLeft(BoardView::Take().state);
}

SlotObject* GameManager::SlotToBuy() {
    const int slot = BoardRules::SlotToBuy(BoardView::Take().state);
    return slot < 0 ? nullptr : instance->slots[static_cast<std::size_t>(slot)];
}

void GameManager::Refused(BoardEvent refusal, engine::Vector3 worldPoint) {
    refusal.kind = BoardEventKind::Refused;
    refusal.point = worldPoint;
    Emit(refusal);
    engine::Log::Warning(RefusalLine(refusal.why));
    CheckGameConditions();
}

bool GameManager::SlotEmpty() {
    return BoardRules::SlotEmpty(BoardView::Take().state);
}

bool GameManager::NoCollect() {
    return BoardRules::NoCollect(BoardView::Take().state);
}

bool GameManager::OnlyChain() {
    int chainedFront = 0;
    std::set<int> columns;
    for (ClickableObject* s : GetBottomObjects()) {
        if (s->myCoor.y == 0 && s->isChained != ChainDirection::NONE)
            ++chainedFront;
        columns.insert(s->myCoor.x);
    }
    // Empty columns (left of the pairs or anywhere) hold nobody who could be taken instead.
    return chainedFront >= static_cast<int>(columns.size());
}

bool GameManager::IsPointerOverUIElement() {
    return IsOverUIElement(engine::Input::mousePosition());
}

bool GameManager::IsOverUIElement(engine::Vector2 screenPoint) {
    for (const auto& hit : engine::EventSystem::RaycastAll(screenPoint)) {
        if (hit.gameObject != nullptr && hit.gameObject->layer() == engine::kUiLayer)
            return true;
    }
    return false;
}

void GameManager::GameStart() {
    int n = SA::GetLevelNumber();
    engine::Log::Info("On Game Started: " + std::to_string(n));
    Emit({.kind = BoardEventKind::LevelStarted, .count = static_cast<std::int16_t>(n)});
    // A board that cannot move from its first frame ends too, once the sounds are ready to be heard.
    engine::Invoke(
        this, [] { CheckGameConditions(); }, kFirstCheckSeconds);
}

void GameManager::GameEnd(bool win) {
    int n = SA::GetLevelNumber();
    engine::Log::Info("On Game Finished: " + std::to_string(n));
    Emit({.kind = BoardEventKind::LevelFinished, .count = static_cast<std::int16_t>(n), .flag = win});
}

void GameManager::SetCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (cam == nullptr)
        return;
    // The poses, the view fit and the board's framing are authored with the settings catalog.
    if (auto* framing = cam->gameObject().GetComponent<CameraFraming>())
        framing->Place(SA::SaveData.cameraType);
}

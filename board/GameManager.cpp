// The board's operations as the rules core decides them (slot choice, column close-up, packing,
// end of level), the gates, the level reports and the camera placement.
#include "board/GameManager.h"

#include <algorithm>
#include <cstdlib>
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

// Carries the decisions of the rules core to the scene objects. `board` holds the rules' state,
// and boardStickmen and boardShelves hold the object for each index in it, so a plan's indices
// lead straight to the objects to move. Own followed by Tie, or ReadScene, must fill these before
// a plan is carried out. Events leave through Emit or HandOver, and CheckGameConditions turns the
// rules' verdict into a win, a loss or a slot offer.
engine::SingletonRef<GameManager> GameManager::instance;
bool GameManager::canClick = false;
// A reference to the flag in SA, not a copy: a change through either name is seen through both.
bool& GameManager::canPlayHaptic = StandardAssets::SA::canPlayHaptic;
// Read once at program start. Unset, empty or starting with 0 means off, so "1" turns the check on
// and "0" leaves it off.
bool GameManager::verifyBoard = [] {
    const char* on = std::getenv("SHELF_VERIFY_BOARD");
    return on != nullptr && *on != '\0' && *on != '0';
}();

namespace {
// Past the sound manager's start lock (0.08 s), so that a loss at the start plays its sound.
constexpr float kFirstCheckSeconds = 0.1f;

std::vector<ClickableObject*> noStickmen;
std::vector<ShelfObject*> noShelves;
BoardState noBoard;
std::string firstMismatch;
}  // namespace

void GameManager::Awake() {
    instance = this;
    slots.clear();
    stageDatas.clear();
}

void GameManager::Start() {
    // The handles are kept because both callbacks capture `this`; OnDestroy must remove them, or
    // SA would call a destroyed component.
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

void GameManager::LateUpdate() {
    if (!verifyBoard) {
        // Unchecked, a frame costs nothing here: the base stops the calls.
        Component::LateUpdate();
        return;
    }
    if (!eventSinceCheck_)
        return;
    // Cleared before the comparison, so a lasting difference is logged once per batch of events
    // and not on each frame.
    eventSinceCheck_ = false;
    // Called for its side effect: it copies the saved coin balance into the board before the two
    // are compared.
    State();
    std::string difference = Mismatch();
    if (difference.empty())
        return;
    engine::Log::Error("BOARD STATE: " + difference);
    // Only the first difference is kept until TakeMismatch collects it; later ones are just
    // logged.
    if (firstMismatch.empty())
        firstMismatch = std::move(difference);
}

std::string GameManager::TakeMismatch() {
    return std::exchange(firstMismatch, {});
}

// The coins are copied from the save record on each call, so a balance written into the returned
// state does not last. To change it, change the save record.
BoardState& GameManager::State() {
    if (instance == nullptr)
        return noBoard;
    // The balance is the save record's, which more than the board spends and fills.
    instance->board.coins = SA::SaveData.coins;
    return instance->board;
}

// Resets the object lists to nulls of the new sizes. Tie has to follow before a plan uses an
// index, since the plans' loops call through these pointers directly.
void GameManager::Own(BoardState state) {
    board = std::move(state);
    boardStickmen.assign(board.stickmen.size(), nullptr);
    boardShelves.assign(board.shelves.size(), nullptr);
}

// Links both ways: the lists lead from index to object, and boardIndex leads back. The lists are
// cut or padded with nulls to the size of the state, so each index of the state has an entry.
void GameManager::Tie(std::vector<ClickableObject*> stickmen, std::vector<ShelfObject*> shelves) {
    boardStickmen = std::move(stickmen);
    boardShelves = std::move(shelves);
    boardStickmen.resize(board.stickmen.size(), nullptr);
    boardShelves.resize(board.shelves.size(), nullptr);
    for (std::size_t i = 0; i < boardStickmen.size(); ++i) {
        if (boardStickmen[i] != nullptr)
            boardStickmen[i]->boardIndex = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < boardShelves.size(); ++i) {
        if (boardShelves[i] != nullptr)
            boardShelves[i]->boardIndex = static_cast<int>(i);
    }
}

void GameManager::ReadScene() {
    // Old indices are cleared first, so an object that is no longer part of the board does not
    // keep an index into the new state.
    for (ClickableObject* s : boardStickmen) {
        if (s != nullptr)
            s->boardIndex = -1;
    }
    for (ShelfObject* shelf : boardShelves) {
        if (shelf != nullptr)
            shelf->boardIndex = -1;
    }
    BoardView view = BoardView::Take();
    // Items are named by build id, as the board is built.
    for (std::size_t i = 0; i < view.shelves.size(); ++i) {
        ModelShelf& m = view.state.shelves[i];
        for (std::uint8_t k = 0; k < m.count; ++k)
            m.itemIds[k] = static_cast<std::uint8_t>(view.shelves[i]->myItems[k]->buildId);
    }
    // Own must come before Tie: it installs the state that Tie sizes its lists by, and it blanks
    // those lists, which would undo a Tie made earlier.
    Own(std::move(view.state));
    Tie(std::move(view.stickmen), std::move(view.shelves));
}

std::string GameManager::Mismatch() const {
    return BoardView::Take().Mismatch(board, SA::IsGame());
}

void GameManager::Update() {
    // Time is counted only while haptics are blocked; the flag is raised again after at least 0.1
    // s.
    if (canPlayHaptic)
        return;
    hapticTime += engine::Time::deltaTime();
    if (hapticTime >= 0.1f) {
        canPlayHaptic = true;
        hapticTime = 0;
    }
}

BoardSubscription::~BoardSubscription() {
    // An id of zero means nothing was registered. The event hub belongs to the manager, so without
    // one there is nothing to leave.
    if (id_ != 0 && GameManager::instance != nullptr)
        GameManager::instance->events.Unlisten(id_);
}

void BoardSubscription::Listen(BoardEventHub::Listener listener) {
    if (GameManager::instance != nullptr)
        id_ = GameManager::instance->events.Listen(std::move(listener));
}

void GameManager::Emit(const BoardEvent& event) {
    if (instance == nullptr)
        return;
    // Marks the board for comparison in the next LateUpdate; this has an effect only while
    // verifyBoard is on.
    instance->eventSinceCheck_ = true;
    instance->events.Emit(event);
}

// Parks the action while the event is sent, so that a listener can claim it with TakeHandOver and
// run it when it chooses. If nobody claims it, it runs here before the method returns; without a
// manager it runs at once.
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
    // The exchange empties the stored action, so only the first taker gets it and a second
    // receives an empty function.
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
    const int slot = BoardRules::GetSlot(State());
    // A negative index means no slot is available, and the caller gets null.
    return slot < 0 ? nullptr : instance->slots[static_cast<std::size_t>(slot)];
}

bool GameManager::HasSlotForTwo() {
    return BoardRules::HasSlotForTwo(State());
}

bool GameManager::IsFrontEmpty(const ClickableObject& s) {
    return BoardRules::IsFrontEmpty(State(), BoardView::StickmanOf(s, true));
}

void GameManager::MoveBottom(int columnIndex, int rowIndex, ClickableObject* beforeObj) {
    if (instance == nullptr)
        return;
    std::vector<BoardPlans::ColumnStep> steps;
    // -1 tells the plan that no stickman was given.
    BoardPlans::CloseColumn(instance->board, columnIndex, rowIndex,
                            beforeObj != nullptr ? beforeObj->boardIndex : -1, steps);
    for (const BoardPlans::ColumnStep& step : steps)
        instance->boardStickmen[static_cast<std::size_t>(step.stickman)]->MoveForward(step.revealed);
}

void GameManager::MoveTop(int columnIndex) {
    if (instance == nullptr)
        return;
    std::vector<BoardPlans::ShelfMove> moves;
    BoardPlans::CloseShelfColumn(instance->board, columnIndex, moves);
    // Each move carries the target index, so the shelf does not work out its own place.
    for (const BoardPlans::ShelfMove& move : moves)
        instance->boardShelves[static_cast<std::size_t>(move.shelf)]->MoveForward(move.index);
}

void GameManager::OrderSlots() {
    if (instance == nullptr)
        return;
    // The plan speaks in indices: `stickman` into boardStickmen and `slot` into slots, so `slots`
    // must keep the same order as the slots in the state.
    for (const BoardPlans::SlotJump& jump : BoardPlans::OrderSlots(instance->board)) {
        instance->boardStickmen[static_cast<std::size_t>(jump.stickman)]->ChangeSlot(
            instance->slots[static_cast<std::size_t>(jump.slot)]);
    }
}

void GameManager::CheckSlots() {
    if (instance == nullptr)
        return;
    for (std::int8_t slot : BoardPlans::SlotsToFeed(instance->board)) {
        // Whoever stands there now: a stickman fed before may have moved on.
        if (ClickableObject* s = instance->slots[static_cast<std::size_t>(slot)]->myObj)
            s->CheckShelves();
    }
}

// Runs the checks named by the reactions through a small adapter to this class. With no stickman
// given, Collect does nothing while the other checks still work.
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
    if (instance == nullptr)
        return;
    std::vector<BoardPlans::Countdown> hits;
    BoardPlans::CountShelfChains(instance->board, SA::SaveData.shelfGlass, hits);
    // Only shelves named in the hits are told. The count shown comes from the board's state, not
    // from the shelf object.
    for (const BoardPlans::Countdown& hit : hits) {
        const auto i = static_cast<std::size_t>(hit.index);
        instance->boardShelves[i]->CheckChain(instance->board.shelves[i].chainCount, hit.released);
    }
}

void GameManager::CheckIces() {
    if (instance == nullptr)
        return;
    std::vector<BoardPlans::Countdown> hits;
    BoardPlans::CountIces(instance->board, hits);
    for (const BoardPlans::Countdown& hit : hits)
        instance->boardStickmen[static_cast<std::size_t>(hit.index)]->CheckIce(hit.released);
}

void GameManager::CheckGameConditions() {
    // Asked first, so that a board in motion is not read at all.
    if (!SA::IsGame() ||
        BoardRules::InMotion(ClickableObject::movingObjects.size(), ItemScript::movingItems.size()))
        return;
    const BoardState& board = State();
    switch (BoardRules::Judge(board)) {
        case BoardRules::Verdict::None:
            return;
        case BoardRules::Verdict::Win:
            Emit({.kind = BoardEventKind::Won});
            // The instance is tested again because the listeners of the event above have just run.
            if (instance != nullptr && instance->ps_win != nullptr)
                instance->ps_win->Play();
            SA::EndGame(true, 1.0f, false, true);
            return;
        case BoardRules::Verdict::OfferSlot:
            // An offer does not end the level; it only announces which slot can be bought.
            Emit(BoardEvents::InSlot(BoardEventKind::SlotOffered, BoardRules::SlotToBuy(board)));
            return;
        case BoardRules::Verdict::Lose:
            engine::Log::Info("NO MOVES LEFT!");
            Emit({.kind = BoardEventKind::Lost, .loss = BoardRules::LossOf(board)});
            SA::EndGame(false, 0.5f, false, true);
            return;
    }
}

bool GameManager::BoardSettling() {
    return BoardRules::BoardSettling(State());
}

bool GameManager::NoMovesLeft() {
    return instance != nullptr && BoardRules::NoMovesLeft(State());
}

SlotObject* GameManager::SlotToBuy() {
    const int slot = BoardRules::SlotToBuy(State());
    return slot < 0 ? nullptr : instance->slots[static_cast<std::size_t>(slot)];
}

void GameManager::Refused(BoardEvent refusal, engine::Vector3 worldPoint) {
    // Kind and point are overwritten here, so the caller fills in only the rest, such as the
    // reason.
    refusal.kind = BoardEventKind::Refused;
    refusal.point = worldPoint;
    Emit(refusal);
    engine::Log::Warning(RefusalLine(refusal.why));
    // Judged again after a refusal, so a tap on a board that is already stuck can still bring the
    // verdict.
    CheckGameConditions();
}

bool GameManager::SlotEmpty() {
    return BoardRules::SlotEmpty(State());
}

bool GameManager::NoCollect() {
    return BoardRules::NoCollect(State());
}

// Compares the chained stickmen in the front row with the number of distinct occupied columns.
// With three columns, two chained fronts give false and three give true; with no stickmen at all,
// 0 >= 0 gives true.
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
    // The raycast of the pointer event being handled, when nothing has changed the UI since.
    for (const auto& hit : engine::EventSystem::RaycastShared(screenPoint)) {
        // Hits on other layers are passed over, so only objects on the UI layer count as covering
        // the point.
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

// Runs from SA's end signal and not from the verdict, so a level ended by another route is
// reported too.
void GameManager::GameEnd(bool win) {
    int n = SA::GetLevelNumber();
    engine::Log::Info("On Game Finished: " + std::to_string(n));
    Emit({.kind = BoardEventKind::LevelFinished, .count = static_cast<std::int16_t>(n), .flag = win});
}

// Without a main camera, or without CameraFraming on it, the view is left as it is.
void GameManager::SetCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (cam == nullptr)
        return;
    // The poses, the view fit and the board's framing are authored with the settings catalog.
    if (auto* framing = cam->gameObject().GetComponent<CameraFraming>())
        framing->Place(SA::SaveData.cameraType);
}

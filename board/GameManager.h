// The board of one played level: the slot row, the stickmen and shelves still standing on each
// stage, the tap and haptic gates, the board's operations (slot choice, column close-up, packing,
// end of level) carried out as the rules core decides them, the hub its events go out through,
// the level start and finish, and the camera placement.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "board/BoardEventHub.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "rules/BoardReactions.h"
#include "rules/BoardState.h"
#include "rules/Refusal.h"

namespace engine {
class ParticleSystem;
}

class ClickableObject;
class ShelfObject;
class SlotObject;

/// Listens to the scene's board for as long as it lives (nothing when there is no board).
class BoardSubscription {
public:
    BoardSubscription() = default;
    BoardSubscription(const BoardSubscription&) = delete;
    BoardSubscription& operator=(const BoardSubscription&) = delete;
    ~BoardSubscription();
    void Listen(BoardEventHub::Listener listener);

private:
    std::uint64_t id_ = 0;
};

class GameManager : public engine::Component {
public:
    /// One stage's standing pieces (stage 0 is the one played).
    struct StageData {
        std::vector<ClickableObject*> bottomObjects;
        std::vector<ShelfObject*> topObjects;
    };

    static engine::SingletonRef<GameManager> instance;
    /// Taps on stickmen are refused while false; set when the board starts.
    static bool canClick;
    /// A haptic effect plays only while true; playing one closes it for 0.1 s of frame time. The
    /// flag is the haptics service's own (SA), which the framework reads without naming the board.
    static bool& canPlayHaptic;

    /// The board's events as they happen; sounds, haptics, lessons and reports listen here.
    BoardEventHub events;
    std::vector<SlotObject*> slots;
    engine::ParticleSystem* ps_win = nullptr;
    std::vector<StageData> stageDatas;
    float hapticTime = 0;
    /// Shelves taken off the board that are still shrinking; their column closes up when they are gone.
    int vanishingShelves = 0;
    /// Stage 0 as the rules core keeps it: built with the board, rebuilt by an undo, read by every
    /// decision and kept in step by the pieces as they carry the decisions out.
    BoardState board;
    /// The piece each entry of `board` stands for (null for one not built).
    std::vector<ClickableObject*> boardStickmen;
    std::vector<ShelfObject*> boardShelves;
    /// Compares the kept state with the scene read afresh at the end of every frame that had an
    /// event, logging the first difference (tests, and the environment variable SHELF_VERIFY_BOARD).
    static bool verifyBoard;
    /// The first difference found since the last `TakeMismatch`, or empty.
    static std::string TakeMismatch();

    /// The kept state (an empty one when there is no board), its coins the player's balance.
    static BoardState& State();
    /// Keeps `state` from now on; its pieces are tied to it by `Tie` once built.
    void Own(BoardState state);
    void Tie(std::vector<ClickableObject*> stickmen, std::vector<ShelfObject*> shelves);
    /// Keeps the scene as it stands: for a board arranged by hand, piece by piece (the tests).
    void ReadScene();
    /// The scene read afresh against the kept state: the first field that differs, or empty.
    std::string Mismatch() const;

    /// Hands `event` to the listeners of the scene's board (none without one).
    static void Emit(const BoardEvent& event);
    /// The first level's hand-over is due: `action` sends the stickman away and completes the shelf.
    /// A listener that shows the last lesson takes the action (`TakeHandOver`) to run it once the
    /// lesson has been followed; when nobody does, it runs at once.
    static void HandOver(std::function<void()> action, const BoardEvent& event);
    static std::function<void()> TakeHandOver();
    static std::vector<ClickableObject*>& GetBottomObjects();
    static std::vector<ShelfObject*>& GetTopObjects();
    static SlotObject* GetSlot();
    static bool HasSlotForTwo();
    static bool IsFrontEmpty(const ClickableObject& stickman);
    static void MoveBottom(int columnIndex, int rowIndex, ClickableObject* beforeObj);
    static void MoveTop(int columnIndex);
    static void OrderSlots();
    static void CheckSlots();
    /// Runs the checks that follow the end of a motion, in the rules' order (`BoardReactions`);
    /// `who` is the stickman whose motion ended, for `Collect`.
    static void React(std::span<const Reaction> reactions, ClickableObject* who = nullptr);
    static void CheckShelfChains();
    static void CheckIces();
    /// Decides the level; called after every event that can change it (arrival in a slot, landing
    /// after a jump, a finished stickman leaving, an item landing, a shelf gone, moved forward or
    /// offering its items after its move or its chain break, a grid stickman stepping forward), once
    /// the level has been laid out, and after every refused tap.
    /// 1. Nothing while the game is not on, a stickman walks to a slot or an item flies.
    /// 2. Win, at once, when the grid is empty and no slot holds a stickman with fewer than 3 items.
    /// 3. Nothing while the board is settling (`BoardSettling`); the event ending that motion calls again.
    /// 4. Loss when no move is left (`NoMovesLeft`): the log line and warning "NO MOVES LEFT!", then
    ///    the lose panel 0.5 s later. This holds on every level and covers the full row with nothing
    ///    to collect (`NoCollect`), an empty grid with nothing to collect, and chained
    ///    pairs in front of every occupied column with fewer than two free slots (`OnlyChain`), as long
    ///    as the coins cannot buy the locked slot.
    /// 5. When only buying the locked slot can move the board (`SlotToBuy`), the lesson and the hand
    ///    point at the padlock instead.
    static void CheckGameConditions();
    /// A refused tap on a stickman or a slot standing at `worldPoint` (`refusal` names it and why,
    /// its count the locked slot's price): the event, the game's log line at warning level, then the
    /// end check.
    static void Refused(BoardEvent refusal, engine::Vector3 worldPoint);
    static bool SlotEmpty();
    static bool NoCollect();
    /// True when the number of chained row-0 stickmen is at least the number of occupied grid columns.
    static bool OnlyChain();
    /// True while the board still changes by itself: a stickman of the grid steps forward, one jumps
    /// between slots, a finished stickman still stands in its slot, or a standing shelf is done, moving
    /// forward, emptied but not yet done, or about to offer its items; or a shelf taken off the board
    /// is still vanishing (its column has not closed up yet).
    static bool BoardSettling();
    /// True when the board can never change again: nobody in a slot can collect (`NoCollect`) and no
    /// stickman of the front row can be taken by a tap (not hidden, not iced, a free slot for it, two
    /// for a chained one), not even with the locked slot bought when the coins allow it.
    static bool NoMovesLeft();
    /// The locked slot when buying it is the only thing that can still move the board: nobody in a
    /// slot can collect, no front stickman can be taken now, one could with that slot, and the coins
    /// pay for it. None otherwise.
    static SlotObject* SlotToBuy();
    static bool IsPointerOverUIElement();
    /// Whether a pointer at that screen point is over an element of the UI layer.
    static bool IsOverUIElement(engine::Vector2 screenPoint);

    void GameStart();
    void GameEnd(bool win);
    void SetCamera();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::function<void()> handOver_;
    std::uint64_t startListener_ = 0;
    std::uint64_t endListener_ = 0;
    /// An event has gone out since the last comparison.
    bool eventSinceCheck_ = false;
};

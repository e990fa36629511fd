// What happens on the board, told once as plain data: the game's components and the tools' run of
// a move both emit these to a sink, so that sounds, lessons and reports listen instead of being
// called, and the two runs can be compared event by event.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"
#include "rules/Refusal.h"

enum class BoardEventKind : std::uint8_t {
    /// A tapped stickman leaves cell (x, y) for `slot`.
    WalkStarted,
    /// It has reached `slot` (and turned to face the board).
    Arrived,
    /// A waiting stickman starts its jump into `slot` / has landed there.
    JumpStarted,
    JumpEnded,
    /// An item of the shelf at (x, y) takes off for the stickman in `slot`; `flag` when it is the third.
    ItemTaken,
    /// An item has landed with the stickman in `slot`; `flag` when it was the third.
    ItemLanded,
    /// The stickman in `slot` holds three items.
    Finished,
    /// A full stickman leaves `slot`.
    Left,
    /// The first level's hand-over: the stickman in `slot` and the emptied shelf at (x, y) wait
    /// for the last lesson.
    HandOver,
    /// The emptied shelf at (x, y) starts to vanish / has vanished (its column closes up next).
    ShelfDone,
    ShelfGone,
    /// A grid stickman steps forward to (x, y).
    StickmanStepped,
    /// A shelf moves up to (x, y).
    ShelfMoved,
    /// A shelf that moved up stands in the front row at (x, y), unchained; `hidden` when its cover
    /// lifts.
    ShelfArrived,
    /// The hidden stickman at (x, y) shows its colour.
    Revealed,
    /// The chained shelf at (x, y) counted a tap: `count` chains left, `flag` when it broke open;
    /// `hidden` when the shelf is still covered.
    ChainCounted,
    /// The iced stickman at (x, y) lost a piece of ice; `flag` when it thawed.
    IceCounted,
    /// The chain of the stickman last at (x, y) dropped as the pair left the grid.
    ChainDropped,
    /// The locked `slot` was bought.
    SlotBought,
    /// Only buying the locked `slot` can move the board.
    SlotOffered,
    /// A tap refused for `why`: on the stickman at (x, y), or on `slot` (x, y are -1 then).
    Refused,
    Won,
    /// The level is lost; `loss` says why.
    Lost,
    /// The level numbered `count` has started / finished (`flag` when won).
    LevelStarted,
    LevelFinished,
    /// The last move was taken back and the board built again as it stood before it; `count` is
    /// what the undo cost.
    Undone,
    /// The level's board stands, before its lessons, its difficulty and its start.
    LevelBuilt,
};

/// Why a level is lost.
enum class Loss : std::uint8_t {
    None,
    /// Every slot is taken and nobody waiting can collect.
    SlotsFull,
    /// The grid is empty and nobody waiting can collect.
    NothingToCollect,
    /// Only chained pairs could be taken, with fewer than two free slots.
    PairsNeedTwoSlots,
    /// Nobody in the front row can be taken: hidden, iced or gone.
    FrontBlocked,
};

struct BoardEvent {
    BoardEventKind kind = BoardEventKind::WalkStarted;
    /// The frame it happened in: the game's frame count, or the model's frame since the move.
    std::int32_t frame = 0;
    /// The grid cell it concerns, or -1.
    std::int8_t x = -1;
    std::int8_t y = -1;
    /// The slot it concerns, or -1.
    std::int8_t slot = -1;
    /// Chains left; the level number; the price of a locked slot refused.
    std::int16_t count = 0;
    bool flag = false;
    bool hidden = false;
    Refusal why = Refusal::None;
    Loss loss = Loss::None;
    /// Where on the board the game shows it (world units); zero in the model.
    engine::Vector3 point{};

    /// Kind and subjects, not the frame nor where it is shown.
    bool SameAs(const BoardEvent& o) const {
        return kind == o.kind && x == o.x && y == o.y && slot == o.slot && count == o.count &&
               flag == o.flag && hidden == o.hidden && why == o.why && loss == o.loss;
    }
};

/// Takes the board's events as they happen.
class BoardEventSink {
public:
    virtual void Emit(const BoardEvent& event) = 0;

protected:
    ~BoardEventSink() = default;
};

namespace BoardEvents {

inline BoardEvent AtCell(BoardEventKind kind, int x, int y) {
    BoardEvent e;
    e.kind = kind;
    e.x = static_cast<std::int8_t>(x);
    e.y = static_cast<std::int8_t>(y);
    return e;
}

inline BoardEvent InSlot(BoardEventKind kind, int slot) {
    BoardEvent e;
    e.kind = kind;
    e.slot = static_cast<std::int8_t>(slot);
    return e;
}

/// Sends `event` to `sink` when there is one.
inline void Emit(BoardEventSink* sink, const BoardEvent& event) {
    if (sink != nullptr)
        sink->Emit(event);
}

std::string_view Name(BoardEventKind kind);
/// One line naming the event and its subjects, for test failures and logs.
std::string Describe(const BoardEvent& event);

}  // namespace BoardEvents

// What the board checks when one of its motions ends, in order: the one sequence the game's
// components and the tools' run follow, so that neither can check in another order.
#pragma once

#include <cstdint>
#include <span>

enum class Reaction : std::uint8_t {
    /// The waiting stickmen are packed to the left (`BoardPlans::OrderSlots`).
    PackSlots,
    /// The stickman whose motion ended takes what it can (`BoardPlans::Collect`).
    Collect,
    /// Every waiting stickman is offered the front shelves (`BoardPlans::SlotsToFeed`).
    FeedSlots,
    /// The end check (`BoardRules::Judge`).
    Judge,
};

/// What an accepted tap sets going.
enum class TapStep : std::uint8_t {
    /// The stickman leaves the grid for its slot.
    WalkToSlot,
    /// Its column closes up behind it (`BoardPlans::CloseColumn`).
    CloseColumn,
    /// The front shelves' chains and the front stickmen's ice count the tap
    /// (`BoardPlans::CountShelfChains`, `BoardPlans::CountIces`).
    CountShelfChains,
    CountIces,
    /// A chained stickman takes its partner along (unless it is the partner), and the chain drops.
    TakePartner,
};

namespace BoardReactions {

inline constexpr TapStep tapped[] = {TapStep::WalkToSlot, TapStep::CloseColumn, TapStep::CountShelfChains,
                                     TapStep::CountIces, TapStep::TakePartner};

/// A stickman has walked to its slot (and turned to face the board).
inline constexpr Reaction arrived[] = {Reaction::PackSlots, Reaction::Collect, Reaction::Judge};
/// A waiting stickman has landed in another slot.
inline constexpr Reaction jumped[] = {Reaction::Collect, Reaction::Judge};
/// A stickman of the grid has stepped forward; an item has landed; a shelf has moved up short of
/// the front row or unchained; a shelf has vanished and its column has closed up.
inline constexpr Reaction settled[] = {Reaction::Judge};
/// A full stickman has left its slot.
inline constexpr Reaction left[] = {Reaction::PackSlots, Reaction::Judge};
/// A shelf that reached the front row offers its items.
inline constexpr Reaction offered[] = {Reaction::FeedSlots, Reaction::Judge};
/// A shelf freed of its chain offers its items: fed twice, so that a stickman packed by the first
/// feed is offered the rest.
inline constexpr Reaction released[] = {Reaction::FeedSlots, Reaction::FeedSlots, Reaction::Judge};

/// Runs `reactions` in order through `on`, which has `PackSlots()`, `Collect()`, `FeedSlots()` and
/// `Judge()`.
template <class Handler>
void Run(std::span<const Reaction> reactions, Handler&& on) {
    for (Reaction reaction : reactions) {
        switch (reaction) {
            case Reaction::PackSlots:
                on.PackSlots();
                break;
            case Reaction::Collect:
                on.Collect();
                break;
            case Reaction::FeedSlots:
                on.FeedSlots();
                break;
            case Reaction::Judge:
                on.Judge();
                break;
        }
    }
}

/// Runs an accepted tap's steps in order through `on`, which has `WalkToSlot()`, `CloseColumn()`,
/// `CountShelfChains()`, `CountIces()` and `TakePartner()`.
template <class Handler>
void RunTap(Handler&& on) {
    for (TapStep step : tapped) {
        switch (step) {
            case TapStep::WalkToSlot:
                on.WalkToSlot();
                break;
            case TapStep::CloseColumn:
                on.CloseColumn();
                break;
            case TapStep::CountShelfChains:
                on.CountShelfChains();
                break;
            case TapStep::CountIces:
                on.CountIces();
                break;
            case TapStep::TakePartner:
                on.TakePartner();
                break;
        }
    }
}

}  // namespace BoardReactions

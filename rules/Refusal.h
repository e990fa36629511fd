// Why the board refuses a tap (or an undo): the rules answer with one of these, the tapped piece shakes, the
// feedback shows the reason near the finger and the game's own capitalised line goes to the log.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

enum class Refusal : std::uint8_t {
    None,
    Hidden,
    Iced,
    /// A chained stickman behind the front row.
    Chained,
    /// A chained pair in front with fewer than two free slots.
    PairNeedsTwoSlots,
    NotFront,
    NoEmptySlot,
    /// The locked slot tapped, or an undo asked, with fewer coins than it costs.
    NotEnoughCoins,
    /// An undo asked before any move of the level.
    NothingToUndo,
    /// An undo asked once the level is won or lost.
    LevelOver,
};

inline constexpr int kRefusalCount = 10;

/// The log line of a refusal, exactly as the game has always written it ("" for None).
constexpr std::string_view RefusalLine(Refusal why) {
    constexpr std::array<std::string_view, kRefusalCount> kLines = {"",
                                                                    "IT'S HIDDEN!",
                                                                    "IT'S ICED!",
                                                                    "IT'S CHAINED!",
                                                                    "IT'S CHAINED!",
                                                                    "CAN'T CLICK!",
                                                                    "NO EMPTY SLOT!",
                                                                    "NOT ENOUGH COINS!",
                                                                    "NOTHING TO UNDO!",
                                                                    "LEVEL IS OVER!"};
    auto i = static_cast<std::size_t>(why);
    return i < kLines.size() ? kLines[i] : "";
}

// The board's events in words, for test failures and logs.
#include "rules/BoardEvents.h"

#include <array>

namespace BoardEvents {

// Turns board events into short text. Name looks a kind up in a table ordered like the enum, and
// Describe appends the subjects that are set.
std::string_view Name(BoardEventKind kind) {
    constexpr std::array kNames = {
        "walk-started",   "arrived",       "jump-started", "jump-ended",    "item-taken",  "item-landed",
        "finished",       "left",          "hand-over",    "shelf-done",    "shelf-gone",  "stickman-stepped",
        "shelf-moved",    "shelf-arrived", "revealed",     "chain-counted", "ice-counted", "chain-dropped",
        "slot-bought",    "slot-offered",  "refused",      "won",           "lost",        "level-started",
        "level-finished", "undone",        "level-built"};
    // Ties the table's length to the last kind, so a kind added before LevelBuilt without a name
    // stops the build. A wrong order is not caught.
    static_assert(kNames.size() == static_cast<std::size_t>(BoardEventKind::LevelBuilt) + 1);
    const auto i = static_cast<std::size_t>(kind);
    return i < kNames.size() ? kNames[i] : "?";
}

// A WalkStarted at frame 0 from cell 2,0 to slot 1 reads "frame 0 walk-started cell 2,0 slot 1".
// Reasons for refusal and loss appear as enum numbers.
std::string Describe(const BoardEvent& e) {
    std::string text = "frame " + std::to_string(e.frame) + " " + std::string(Name(e.kind));
    if (e.x >= 0 || e.y >= 0)
        text += " cell " + std::to_string(e.x) + "," + std::to_string(e.y);
    if (e.slot >= 0)
        text += " slot " + std::to_string(e.slot);
    if (e.count != 0)
        text += " count " + std::to_string(e.count);
    if (e.flag)
        text += " flag";
    if (e.hidden)
        text += " hidden";
    if (e.why != Refusal::None)
        text += " why " + std::to_string(static_cast<int>(e.why));
    if (e.loss != Loss::None)
        text += " loss " + std::to_string(static_cast<int>(e.loss));
    return text;
}

}  // namespace BoardEvents

// The driver's `state` line: the scene, progress, panels, slots, the stage-0 grid and shelves,
// what moves, and the log lines, sounds, haptics and analytics events since the last report.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

class GameSession;

class StateReport {
public:
    /// Follows scene loads and game ends from now on, for `result`.
    StateReport();
    ~StateReport();
    StateReport(const StateReport&) = delete;
    StateReport& operator=(const StateReport&) = delete;

    /// Starts collecting "since the previous state" from now.
    void Begin();
    /// The state as one line of JSON, without spaces, bytes that are not UTF-8 replaced by U+FFFD;
    /// `alert`, when given, is its last member.
    std::string Line(const GameSession& session, const nlohmann::ordered_json* alert = nullptr);
    /// The outcome of the current scene's game: "none", "win" or "lose".
    const char* result() const;

private:
    std::uint64_t logMark_ = 0;
    int result_ = 0;  // 0 none, 1 win, 2 lose
    std::uint64_t sceneListener_ = 0;
};

// The analytics service client: each event is appended as one JSON line to analytics.jsonl in
// the data folder (flushed at once) and handed to the backend.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// Lines look like {"time": "2025-01-01T00:00:03.500Z", "session": "20250101T000000Z-1",
/// "event": "game_started", "level": 3}. The backend receives the same object without "time"
/// and "session". Times come from the backend's clock, so headless runs write the same lines.
class AnalyticsClient {
public:
    /// Begins a new session and writes a "session_started" line. Events sent before any session
    /// was started open one silently.
    void StartSession();
    void GameStarted(int level);
    void GameFinished(bool complete, float score, int level);
    /// A move taken back on `level` for `cost` coins (0: the level's free undo).
    void MoveUndone(int level, int cost);

    const std::string& sessionId() const { return session_; }
    static std::filesystem::path LogPath();
    /// ISO 8601 in UTC with milliseconds: "2025-01-01T00:00:03.500Z".
    static std::string FormatTime(std::chrono::system_clock::time_point time);

private:
    void Send(const nlohmann::ordered_json& fields);
    void NewSession();

    std::string session_;
    /// Why the last line could not be appended; empty when it was.
    std::string problem_;
};

}  // namespace engine

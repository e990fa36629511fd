// Analytics events: the durable line log and the hand-off to the backend.
#include "engine/device/AnalyticsClient.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/device/PersistentStorage.h"
#include "engine/platform/Backend.h"

namespace engine {

namespace {

int sessionsStarted = 0;

// The float's shortest decimal form, so 0.1f is written 0.1 and not 0.100000001490116.
double Decimal(float value) {
    return std::strtod(ShortestText(value).c_str(), nullptr);
}

}  // namespace

std::filesystem::path AnalyticsClient::LogPath() {
    return Application::persistentDataPath() / "analytics.jsonl";
}

std::string AnalyticsClient::FormatTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    auto ms = round<milliseconds>(time);
    auto day = floor<days>(ms);
    year_month_day date{day};
    hh_mm_ss clock{ms - day};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return buffer;
}

void AnalyticsClient::NewSession() {
    // Clock plus a counter: unique across windowed runs, and the same in every headless run.
    std::string stamp = FormatTime(Backend::Current().WallClockUtc());
    std::string compact;
    for (char c : stamp.substr(0, 19)) {
        if (c != '-' && c != ':')
            compact += c;
    }
    session_ = compact + "Z-" + std::to_string(++sessionsStarted);
}

void AnalyticsClient::StartSession() {
    NewSession();
    Send({{"event", "session_started"}});
}

void AnalyticsClient::GameStarted(int level) {
    Send({{"event", "game_started"}, {"level", level}});
}

void AnalyticsClient::GameFinished(bool complete, float score, int level) {
    Send({{"event", "game_finished"}, {"complete", complete}, {"score", Decimal(score)}, {"level", level}});
}

void AnalyticsClient::Send(const nlohmann::ordered_json& fields) {
    if (session_.empty())
        NewSession();
    nlohmann::ordered_json line = {{"time", FormatTime(Backend::Current().WallClockUtc())},
                                   {"session", session_}};
    for (const auto& [key, value] : fields.items()) line[key] = value;

    std::filesystem::path path = LogPath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    out.flush();
    if (!out)
        Log::Error("analytics: cannot append to " + path.string());
    else
        PersistentStorage::Flush();

    Backend::Current().OnAnalyticsEvent(nlohmann::json::parse(fields.dump()));
}

}  // namespace engine

// Analytics events: the durable line log and the hand-off to the backend.
#include "engine/device/AnalyticsClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/backend/Backend.h"
#include "engine/core/Application.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/device/PersistentStorage.h"

namespace engine {

namespace {

// Turns game events into JSON lines in the log file and hands each event's own fields to the
// backend. The public event methods only build a field list; Send adds time and session, appends
// the line and forwards the event. A session id is made when a session is started, or by the first
// event sent without one. This counter is shared by all clients in the process, so two ids made in
// the same second still differ.
int sessionsStarted = 0;

/// Appends `text` to the log file, which must be a regular file (a link to one is followed);
/// anything else is left alone. Never blocks: a FIFO or a device in the file's place is refused
/// before it is opened, and checked again once open. Empty on success, else why not.
std::string AppendLine(const std::filesystem::path& path, const std::string& text) {
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode))
        return "not a regular file";
    if (!exists && ::lstat(path.c_str(), &info) == 0)
        return "a symbolic link to nothing";
    // A new file is made only where nothing stands, so no link is ever followed to create one.
    const int flags =
        O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (exists ? 0 : O_CREAT | O_EXCL);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0)
        return std::strerror(errno);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return "not a regular file";
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            return std::strerror(error);
        }
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 ? std::string() : std::strerror(errno);
}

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
    // Flooring rather than truncating keeps the time of day non-negative, even for dates before
    // 1970.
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
    // The first 19 characters stop before the milliseconds: "2025-01-01T00:00:03.500Z" becomes
    // "20250101T000003", and the Z is put back below.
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

void AnalyticsClient::MoveUndone(int level, int cost) {
    Send({{"event", "move_undone"}, {"level", level}, {"cost", cost}});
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
    const std::string problem = AppendLine(path, line.dump() + "\n");
    // Once per trouble, not once per event: the game plays on without its log.
    if (!problem.empty() && problem != problem_)
        Log::Error("analytics: cannot append to " + path.string() + " (" + problem +
                   "); events are not logged there");
    problem_ = problem;
    if (problem.empty())
        PersistentStorage::Flush();

    Backend::Current().OnAnalyticsEvent(nlohmann::json::parse(fields.dump()));
}

}  // namespace engine

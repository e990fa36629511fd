// The in-memory log, bounded so long headless runs keep a flat memory profile.
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>

namespace engine {

namespace {
// Info, Warning and Error all pass through Write, which numbers a line, stores it and echoes it
// while echo is on. Entries stay in ascending sequence order with the oldest at the front, so
// dropping from the front bounds the list. A reader takes the current number with Mark and later
// hands it to Since or Contains, which keep only higher numbers.
constexpr std::size_t kKeptEntries = 20000;
std::deque<LogEntry>& Entries() {
    static std::deque<LogEntry> entries;
    return entries;
}
std::uint64_t sequence = 0;
bool echo = true;
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& entries = Entries();
    // The increment comes first, so the first entry is number 1 and a mark of 0 selects every
    // entry still kept.
    entries.push_back({level, std::string(text), ++sequence});
    if (entries.size() > kKeptEntries)
        entries.pop_front();
    // A string_view need not end in a zero byte, so the precision argument limits what is printed.
    if (echo)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

std::uint64_t Log::Mark() {
    return sequence;
}

std::vector<LogEntry> Log::Since(std::uint64_t mark) {
    std::vector<LogEntry> out;
    for (const LogEntry& e : Entries()) {
        if (e.sequence > mark)
            out.push_back(e);
    }
    return out;
}

bool Log::Contains(std::uint64_t mark, std::string_view text) {
    for (const LogEntry& e : Entries()) {
        if (e.sequence > mark && e.text == text)
            return true;
    }
    return false;
}

void Log::SetEcho(bool value) {
    echo = value;
}

// The sequence runs on, so a mark taken before a clear still works afterwards.
void Log::Clear() {
    Entries().clear();
}

}  // namespace engine

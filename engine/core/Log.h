// The log: info, warning and error lines, echoed to standard error and kept in memory so that
// tests and the driver can read what was logged since a mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    std::uint64_t sequence;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// A mark to pass to Since; entries logged after it are returned.
    static std::uint64_t Mark();
    static std::vector<LogEntry> Since(std::uint64_t mark);
    /// True when some entry since `mark` has exactly this text.
    static bool Contains(std::uint64_t mark, std::string_view text);
    static void SetEcho(bool echo);
    static void Clear();
    static const char* LevelName(LogLevel level);
};

}  // namespace engine

// Time and memory bounds for the solver and the rater, and the report of how far a search got
// when one of them, or a refused allocation, stopped it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

struct SearchBounds {
    /// Zero: unbounded.
    double maxSeconds = 0;
    /// Bytes the search's tables may hold; zero: unbounded.
    std::size_t maxBytes = 0;
};

enum class SearchStop : std::uint8_t { None, Seconds, Memory, Refused };

struct SearchProgress {
    SearchStop stop = SearchStop::None;
    /// Settled boards computed.
    std::size_t boards = 0;
    /// Deepest line of moves reached.
    std::size_t depth = 0;
    double seconds = 0;
    /// Bytes held by the search's tables.
    std::size_t memoryBytes = 0;
};

/// Thrown from inside a search to unwind it once a bound is reached.
struct SearchHalted {
    SearchStop stop;
};

/// Reads the clock only every few thousand boards, so the bound costs nothing per board.
class SearchClock {
public:
    explicit SearchClock(double maxSeconds)
        : maxSeconds_(maxSeconds), start_(std::chrono::steady_clock::now()) {}
    void Tick() {
        if (maxSeconds_ <= 0 || ++ticks_ % 4096 != 0)
            return;
        if (Seconds() >= maxSeconds_)
            throw SearchHalted{SearchStop::Seconds};
    }
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    double maxSeconds_;
    std::chrono::steady_clock::time_point start_;
    std::uint64_t ticks_ = 0;
};

/// "stopped at --max-seconds 2: 81920 boards searched, depth 31, 2.00 s, 12.3 MB"
std::string DescribeStop(const SearchProgress& progress, const SearchBounds& bounds);

// The wording of a stopped search, shared by `solve` and `rate`.
#include "level/authoring/SearchBounds.h"

#include <cstdio>

// Builds the one-line report in two steps: the reason for the stop goes into `limit`, then the
// counts and sizes are added behind it. Both buffers have a fixed size, and `snprintf` cuts text
// that would not fit instead of writing past the end.
std::string DescribeStop(const SearchProgress& p, const SearchBounds& bounds) {
    char limit[96] = "";
    switch (p.stop) {
        case SearchStop::None:
            break;
        case SearchStop::Seconds:
            std::snprintf(limit, sizeof limit, "stopped at --max-seconds %g", bounds.maxSeconds);
            break;
        case SearchStop::Memory:
            // Bytes are shown in units of 1024 * 1024: 536870912 prints as 512.
            std::snprintf(limit, sizeof limit, "stopped at --max-memory %g",
                          static_cast<double>(bounds.maxBytes) / (1024.0 * 1024.0));
            break;
        case SearchStop::Refused:
            std::snprintf(limit, sizeof limit, "stopped: the system refused more memory");
            break;
    }
    char text[256];
    std::snprintf(text, sizeof text, "%s: %zu boards searched, depth %zu, %.2f s, %.1f MB", limit, p.boards,
                  p.depth, p.seconds, static_cast<double>(p.memoryBytes) / (1024.0 * 1024.0));
    return text;
}

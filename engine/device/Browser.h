// Opening an address in the system browser; only web addresses leave the program.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Browser {
public:
    /// Hands an http or https address to the backend and returns its answer; anything else is
    /// refused with the warning "Refused to open address: <url>" and returns false.
    static bool OpenURL(const std::string& url);
    /// http:// or https:// (any case), a non-empty host, no spaces or control characters.
    static bool IsOpenable(std::string_view url);
};

}  // namespace engine

// Address checks before anything reaches the system browser.
#include "engine/device/Browser.h"

#include <cctype>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/Backend.h"

namespace engine {

namespace {

// Lets an address through to the system browser only if it passes a syntax check. OpenURL asks
// IsOpenable first, and a refused address goes to the log through Printable instead of to the
// backend. The check runs from scheme to characters to host. This helper lowers only the text, so
// the prefix must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// The refused address goes into the log with its control characters spelled out.
std::string Printable(std::string_view url) {
    std::string out;
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

bool Browser::IsOpenable(std::string_view url) {
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    for (char ch : url) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed, and UTF-8
        // text would be refused as control characters.
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    std::string_view authority = url.substr(schemeLength);
    // With "user@host:80/x" after the scheme, this leaves "user@host:80", and the steps below
    // reduce it to "host".
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        // An IPv6 host contains colons itself, so it ends at the bracket: "[::1]:80" gives "::1",
        // and "[]" gives an empty host, which is refused.
        std::size_t close = host.find(']');
        if (close == std::string_view::npos)
            return false;
        host = host.substr(1, close - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return !host.empty();
}

bool Browser::OpenURL(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Warning("Refused to open address: " + Printable(url));
        return false;
    }
    return Backend::Current().OpenURL(url);
}

}  // namespace engine

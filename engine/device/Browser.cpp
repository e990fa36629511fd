// Address checks before anything reaches the system browser.
#include "engine/device/Browser.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <system_error>

#include "engine/backend/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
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

// Addresses of shipped pages handed out so far.
std::set<std::string, std::less<>>& ShippedAddresses() {
    // Entries stay until the process ends. The transparent std::less<> lets a string_view be
    // looked up without building a string.
    static std::set<std::string, std::less<>> addresses;
    return addresses;
}

// With no slash allowed and a letter or digit in front, a name cannot spell a path or a hidden
// file. The suffix must be lower case and have something before it, so ".html" alone fails, and so
// does "a..html" for its double dot.
bool IsPlainPageName(std::string_view name) {
    constexpr std::string_view kSuffix = ".html";
    if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix)
        return false;
    if (!std::isalnum(static_cast<unsigned char>(name.front())))
        return false;
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.')
            return false;
    }
    return name.find("..") == std::string_view::npos;
}

// The page's real path when it is a regular file directly inside the assets folder.
std::optional<std::filesystem::path> ShippedPage(std::string_view name) {
    std::error_code ec;
    // The folder is resolved as well as the page, so the comparison of parents below still holds
    // when the assets folder is itself reached through a link.
    std::filesystem::path folder = std::filesystem::canonical(Resources::root(), ec);
    if (ec)
        return std::nullopt;
    std::filesystem::path page = std::filesystem::canonical(folder / std::string(name), ec);
    // The page's links are already resolved here: one leading out of the folder has another parent
    // and is refused, as is a file in a subfolder. A missing page has already set `ec`.
    if (ec || page.parent_path() != folder || !std::filesystem::is_regular_file(page, ec))
        return std::nullopt;
    return page;
}

}  // namespace

std::string Browser::FileAddress(const std::filesystem::path& absolute) {
    return Backend::FileAddress(absolute);
}

bool Browser::OpenShippedPage(std::string_view name) {
    std::optional<std::filesystem::path> page;
    if (IsPlainPageName(name))
        page = ShippedPage(name);
    // Empty both when the name is malformed and when no such file is found; the log does not tell
    // the two apart.
    if (!page) {
        Log::Warning("Refused to open page: " + Printable(name));
        return false;
    }
    std::string address = Backend::Current().ShippedPageAddress(*page);
    // Recorded before the hand-over, so a backend that asks IsShippedPageAddress while opening
    // already finds it. It stays recorded even if opening fails.
    ShippedAddresses().insert(address);
    return Backend::Current().OpenURL(address);
}

bool Browser::IsShippedPageAddress(std::string_view url) {
    return ShippedAddresses().find(url) != ShippedAddresses().end();
}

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
        auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass, so unescaped UTF-8 is accepted.
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    std::string_view authority = url.substr(schemeLength);
    // The cut comes before the search for '@', so one in the path or query is not mistaken for the
    // end of the user part.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The user part goes first because it may hold a colon of its own: "u:p@h:80" becomes "h:80"
    // and then "h". In "u@:80" nothing is left for the host, so the address is refused.
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // A bracketed IPv6 host contains colons, so it ends at the bracket and not at the first colon:
    // "[::1]:80" gives "::1".
    if (!host.empty() && host.front() == '[') {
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

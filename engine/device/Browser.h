// Opening an address in the system browser; only web addresses and the pages shipped in the
// assets folder leave the program.
#pragma once

#include <filesystem>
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
    /// Opens a page shipped in the assets folder: `name` is a plain file name ending in ".html"
    /// ("privacy.html"), and the file must lie in that folder itself (no link out of it). The
    /// backend makes the address (a file:// address on the desktop, the site's page in the
    /// browser). Anything else is refused with the warning "Refused to open page: <name>".
    static bool OpenShippedPage(std::string_view name);
    /// An address that OpenShippedPage made in this process; backends accept these beside
    /// IsOpenable's.
    static bool IsShippedPageAddress(std::string_view url);
    /// The file:// address of an absolute path, every byte but unreserved ones and '/' escaped.
    static std::string FileAddress(const std::filesystem::path& absolute);
};

}  // namespace engine

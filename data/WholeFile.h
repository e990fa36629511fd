// A whole file read with one look at it: its kind and size from a single stat, then its bytes.
// Each caller words the faults its own way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace StandardAssets {

struct WholeFile {
    enum class Fault { none, missing, folder, notRegular, tooLarge, cannotOpen, readError };
    Fault fault = Fault::none;
    /// The size the stat saw (what `tooLarge` reports).
    std::uintmax_t size = 0;
};

/// Reads the file `path` stands for into `out` (emptied on a fault). A file past `maxBytes` is not
/// opened; one that cannot be looked at counts as missing.
WholeFile ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out);
WholeFile ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                        std::vector<std::uint8_t>& out);

}  // namespace StandardAssets

// A file of the data folder that the player's progress depends on: read and written through
// symbolic links, written whole so that a crash leaves the old or the new file, and kept aside
// under a numbered name when it is damaged, so that nothing the player wrote is ever lost.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace StandardAssets {

class DataFile {
public:
    struct ReadResult {
        /// The file the path stands for, links followed; empty when they lead to no end.
        std::filesystem::path target;
        bool exists = false;
        std::vector<std::uint8_t> bytes;
        /// Why the file cannot be used ("not a regular file", "read error", a link loop, ...);
        /// empty when it was read or there is none.
        std::string error;
    };

    struct WriteOptions {
        /// Test seam: stop after the temporary file is on disk and before it replaces the file, as
        /// a process killed at that moment would.
        bool crashBeforeRename = false;
    };

    /// Removes the temporary files a killed Write left beside the file, then reads it whole. A
    /// file past `maxBytes` is not read: "N bytes, more than any `kind`". Call it while holding the
    /// data folder's lock.
    static ReadResult Read(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string_view kind);

    /// Renames a damaged `target` (a Read's) to the first free NumberedCorruptPath, folder or file,
    /// and says so: "kept as save.data.corrupt.2" or "could not keep it as ... (why)".
    static std::string KeepAside(const std::filesystem::path& target);

    /// Writes `bytes` to a temporary file of its own beside the file `path` stands for, flushes it
    /// to disk and renames it over, making the folder first if needed; a link stays and its target
    /// is replaced. Empty on success, else the rest of a sentence that begins "could not save":
    /// " to FILE: why", or ": why" when links lead to no file. The old file is then kept.
    static std::string Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    static std::string Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                             const WriteOptions& options);

    /// "save.data" or, for a link, "save.data (a link to /elsewhere/save.data)".
    static std::string Describe(const std::filesystem::path& path, const std::filesystem::path& target);
    /// "save.data.tmp-<unique>" beside "save.data".
    static std::filesystem::path TempPath(const std::filesystem::path& path, std::string_view unique);
    /// "save.data.corrupt" for 0, then "save.data.corrupt.1", "save.data.corrupt.2", ...
    static std::filesystem::path NumberedCorruptPath(const std::filesystem::path& path, int number);
};

}  // namespace StandardAssets

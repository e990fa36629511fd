// A file of the data folder that the player's progress depends on: written whole so that a crash
// leaves the old or the new file, handled where it stands (a link's target is only ever read, or
// replaced by a file of the same kind), and kept aside under a numbered name when it is damaged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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

    /// Whether bytes are a whole, sound file of the caller's kind.
    using Validator = std::function<bool(std::span<const std::uint8_t>)>;

    struct WriteOptions {
        /// A symbolic link in the file's place is written through (its target replaced, the link
        /// kept) only when its target is a regular file of at most `maxBytes` that this accepts;
        /// otherwise the link itself is replaced by a regular file. Null: never written through.
        Validator holdsValidFile;
        std::uintmax_t maxBytes = 1 << 20;
        /// Moves what stands in the file's place aside (KeepAside's names) just before the new
        /// file takes it, so that the damaged file is kept and the folder is never without one.
        bool keepAside = false;
        /// With keepAside: set to KeepAside's words ("kept as save.data.corrupt").
        std::string* keptAs = nullptr;
        /// Test seam: stop after the temporary file is on disk and before it replaces the file, as
        /// a process killed at that moment would.
        bool crashBeforeRename = false;
    };

    /// Reads the file `path` stands for whole, links followed, opening nothing but a regular file
    /// and never blocking (a FIFO or a device is "not a regular file"). A file past `maxBytes` is
    /// not read: "N bytes, more than any `kind`".
    static ReadResult Read(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string_view kind);

    /// Removes the temporary files a killed Write of `path` left in its folder: only the exact
    /// names Write gives ("save.data.tmp-<pid>-<n>", and an earlier version's "save.data.tmp").
    /// Call it while holding the data folder's lock.
    static void RemoveLeftovers(const std::filesystem::path& path);

    /// Renames what stands at `path` in the data folder (a file, a folder, a device, or a link,
    /// never the link's target) to the first free NumberedCorruptPath, and says so: "kept as
    /// save.data.corrupt.2" or "could not keep it as ... (why)".
    static std::string KeepAside(const std::filesystem::path& path);

    /// Writes `bytes` to a temporary file of its own beside the file, flushes it to disk and
    /// renames it over, making the data folder (the path's own folder, nothing else) first if
    /// needed. Empty on success, else the rest of a sentence that begins "could not save":
    /// " to FILE: why". The old file is then kept.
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

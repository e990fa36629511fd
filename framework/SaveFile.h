// The save file: the save record encoded as one MS-NRBF class record, loaded at boot and
// written whole, crash-safely, at every save point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/SaveData.h"

namespace StandardAssets {

class SaveFile {
public:
    /// Written in the binary library record; any name is accepted when reading.
    static constexpr std::string_view kLibraryName =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view kClassName = "StandardAssets.SaveData";
    static constexpr std::string_view kFileName = "save.data";
    /// A real save file is a few hundred bytes; anything past this is not one and is not read.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
    /// A class record claiming more members than this is damaged, not from a newer version.
    static constexpr std::int32_t kMaxMemberCount = 4096;

    struct DecodeResult {
        std::optional<SaveData> data;
        /// Why decoding failed, with the byte offset; empty on success.
        std::string error;
    };

    struct LoadResult {
        SaveData data;
        /// A line to log ("SA: ..."), set when a file existed but could not be used; empty otherwise.
        std::string warning;
    };

    struct WriteOptions {
        /// Test seam: stop after the temporary file is on disk and before it replaces the save
        /// file, as a process killed at that moment would.
        bool crashBeforeRename = false;
    };

    /// The whole file for `data`: 540 + L bytes for a library name of L < 128 bytes.
    static std::vector<std::uint8_t> Encode(const SaveData& data,
                                            std::string_view libraryName = kLibraryName);

    /// Members are matched by name; a member the bytes lack keeps 0 or false (not the default of
    /// a new record), members the record does not know are skipped. Every read is bounded by the
    /// input, so damaged or hostile bytes give an error, never an overrun or a huge allocation.
    static DecodeResult Decode(std::span<const std::uint8_t> bytes);

    /// The record to play with. `loadSaveData` false: a new record, the file untouched. No file: a
    /// new record, nothing written. A file that cannot be read or decoded is renamed to
    /// CorruptPath(path) and a new record is returned with a warning; this never fails.
    static LoadResult LoadSaveData(const std::filesystem::path& path, bool loadSaveData);

    /// Writes `data` to a temporary file beside `path`, flushes it to disk and renames it over
    /// `path`, so a crash at any moment leaves the old or the new file whole. `loadSaveData` false
    /// writes nothing. Returns empty on success, else an "SA: ..." line; the old file is then kept.
    static std::string Save(const std::filesystem::path& path, const SaveData& data, bool loadSaveData);
    static std::string Save(const std::filesystem::path& path, const SaveData& data, bool loadSaveData,
                            const WriteOptions& options);

    /// "save.data.tmp" beside "save.data".
    static std::filesystem::path TempPath(const std::filesystem::path& path);
    /// "save.data.corrupt" beside "save.data".
    static std::filesystem::path CorruptPath(const std::filesystem::path& path);
};

}  // namespace StandardAssets

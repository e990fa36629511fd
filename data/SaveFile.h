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

#include "data/DataFile.h"
#include "data/SaveData.h"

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
    /// More binary library records than this is damage, not a file any writer makes.
    static constexpr std::size_t kMaxLibraries = 16;

    struct DecodeResult {
        std::optional<SaveData> data;
        /// Why decoding failed, with the byte offset; empty on success.
        std::string error;
        /// What was mended in a decoded record, one sentence each ("slotCount is 524293, outside
        /// 1 to 8; it takes its default 5"); empty for a sound file.
        std::vector<std::string> warnings;
    };

    struct LoadResult {
        SaveData data;
        /// Lines to log ("SA: ..."): a file that could not be used, or members that were mended.
        std::vector<std::string> warnings;
    };

    using WriteOptions = DataFile::WriteOptions;

    /// The whole file for `data`: 540 + L bytes for a library name of L < 128 bytes. Values are
    /// written as they are, in range or not.
    static std::vector<std::uint8_t> Encode(const SaveData& data,
                                            std::string_view libraryName = kLibraryName);

    /// Members are matched by name. A class or member name that is not the record's makes the
    /// bytes undecodable. A member the bytes lack, or whose value the game cannot use (a bool
    /// byte other than 0 or 1, an int outside its range), takes its default with a warning, as do
    /// bytes after the end record. Every read is bounded by the input, so damaged or hostile bytes
    /// give an error, never an overrun or a large allocation; a sound file allocates nothing but
    /// the result.
    static DecodeResult Decode(std::span<const std::uint8_t> bytes);

    /// The record to play with. `loadSaveData` false: a new record, the file untouched. No file: a
    /// new record, nothing written. A file whose checksum (SaveSum, "save.data.sum") does not
    /// match is kept aside and the backup "save.data.bak" is played and written in its place when
    /// its checksum matches; a file that decodes but needed mending is kept aside and the repaired
    /// record written in its place; one that cannot be read or decoded is kept aside and a new
    /// record starts (DataFile::KeepAside, every time with a warning). A file without a checksum
    /// file is read as it is. This never fails. Links are followed for reading; what is kept
    /// aside is the data folder's own entry. Temporary files that a killed save left are removed,
    /// so call it while holding the data folder's lock.
    static LoadResult LoadSaveData(const std::filesystem::path& path, bool loadSaveData);

    /// Writes `data` as one generation: the save file as it stands, when sound, becomes
    /// "save.data.bak", the checksum file names the new bytes, then they replace the save file;
    /// each file written whole through a temporary file of its own, so a kill at any moment
    /// leaves files that load without loss. A symbolic link is written through only when its
    /// target holds a sound save; otherwise the link is replaced by a file in the data folder.
    /// `loadSaveData` false writes nothing. Returns empty on success, else an "SA: ..." line; the
    /// old file is then kept.
    static std::string Save(const std::filesystem::path& path, const SaveData& data, bool loadSaveData);
    static std::string Save(const std::filesystem::path& path, const SaveData& data, bool loadSaveData,
                            const WriteOptions& options);
};

}  // namespace StandardAssets

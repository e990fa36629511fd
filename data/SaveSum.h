// The checksum file beside the save file ("save.data.sum"): the size and CRC-32 of the save file
// as last written and of its backup, so that damage to either is noticed at start while the save
// file itself keeps its exact bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace StandardAssets {

struct SaveSum {
    struct Entry {
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
        bool operator==(const Entry&) const = default;
    };

    static constexpr std::string_view kSuffix = ".sum";
    static constexpr std::string_view kBackupSuffix = ".bak";
    /// A real file is under 100 bytes.
    static constexpr std::uintmax_t kMaxFileBytes = 4096;

    /// The save file as the last save wrote it (or was about to: see Accepts).
    std::optional<Entry> current;
    /// The backup file as the last save that wrote one left it.
    std::optional<Entry> backup;

    static Entry Of(std::span<const std::uint8_t> bytes);
    /// Whether a file (the save file or its backup) is one this checksum file names. A save writes
    /// the backup, then the checksum file, then the save file, so a kill in between leaves each of
    /// them as the old or the new generation, both named here.
    bool Accepts(const Entry& file) const { return file == current || file == backup; }

    /// Text lines naming the files by `saveName` ("save.data"), ending in a line break.
    std::string Encode(std::string_view saveName) const;
    /// Nothing for text that is not exactly what Encode writes for `saveName`.
    static std::optional<SaveSum> Decode(std::span<const std::uint8_t> bytes, std::string_view saveName);
};

}  // namespace StandardAssets

// CRC-32 and the few text lines of the checksum file.
#include "data/SaveSum.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "engine/core/Crc32.h"

namespace StandardAssets {

namespace {

// Turns a SaveSum into the text of the checksum file and back, and measures the bytes it
// describes. Encode writes the header and then a Line for each entry present; Decode splits the
// text and passes each later line to ParseLine, accepting only that layout. The two directions
// must change together, since loading ignores a checksum file that Decode rejects.
constexpr std::string_view kHeader = "shelfcrew save checksums 1";

std::string Line(std::string_view name, const SaveSum::Entry& entry) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(entry.crc));
    return std::string(name) + " " + std::to_string(entry.size) + " " + crc + "\n";
}

/// "NAME SIZE CRC" with CRC as eight lower-case hex digits.
std::optional<SaveSum::Entry> ParseLine(std::string_view line, std::string_view name) {
    // The length test comes first so that line[name.size()] is in range. The space keeps
    // "save.data.bak 540 ..." from passing as "save.data", whose next character there is a dot.
    if (line.size() <= name.size() + 1 || line.substr(0, name.size()) != name || line[name.size()] != ' ')
        return std::nullopt;
    line.remove_prefix(name.size() + 1);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || line.size() - space - 1 != 8)
        return std::nullopt;
    SaveSum::Entry entry;
    const std::string_view size = line.substr(0, space);
    const std::string_view crc = line.substr(space + 1);
    auto [sizeEnd, sizeError] = std::from_chars(size.data(), size.data() + size.size(), entry.size);
    auto [crcEnd, crcError] = std::from_chars(crc.data(), crc.data() + crc.size(), entry.crc, 16);
    // from_chars stops quietly at the first character it cannot use, so both end pointers are
    // checked too; in base 16 it also takes upper-case digits, which the last test refuses.
    if (sizeError != std::errc{} || sizeEnd != size.data() + size.size() || crcError != std::errc{} ||
        crcEnd != crc.data() + crc.size() ||
        crc.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return std::nullopt;
    return entry;
}

}  // namespace

SaveSum::Entry SaveSum::Of(std::span<const std::uint8_t> bytes) {
    return {bytes.size(), engine::Crc32(bytes.data(), bytes.size())};
}

std::string SaveSum::Encode(std::string_view saveName) const {
    std::string out = std::string(kHeader) + "\n";
    if (current)
        out += Line(saveName, *current);
    if (backup)
        out += Line(std::string(saveName) + std::string(kBackupSuffix), *backup);
    return out;
}

std::optional<SaveSum> SaveSum::Decode(std::span<const std::uint8_t> bytes, std::string_view saveName) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Requiring the final line break rejects a cut-off last line and means find in the loop below
    // never returns npos.
    if (text.empty() || text.back() != '\n')
        return std::nullopt;
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (lines.empty() || lines[0] != kHeader || lines.size() > 3)
        return std::nullopt;
    SaveSum sum;
    const std::string backupName = std::string(saveName) + std::string(kBackupSuffix);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The save's line must precede the backup's, and either may be absent; a repeated or
        // swapped line falls through to the rejection.
        if (auto entry = ParseLine(lines[i], saveName); entry && !sum.current && !sum.backup) {
            sum.current = entry;
        } else if (auto bak = ParseLine(lines[i], backupName); bak && !sum.backup) {
            sum.backup = bak;
        } else {
            return std::nullopt;
        }
    }
    return sum;
}

}  // namespace StandardAssets

// Reading, merging and writing the levels won, and the replay handed from the map to the next scene.
#include "framework/LevelProgress.h"

#include <algorithm>
#include <span>
#include <string>

#include "data/JsonDataFile.h"
#include "data/JsonReader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/PersistentStorage.h"
#include "framework/SA.h"

namespace StandardAssets {

namespace {

// Holds the levels won as ranges and hands a replay request from one scene to the next.
// LoadFromDataFolder fills `fileRanges`, Won falls back on the save record while that is empty,
// and MarkWon adds a level and writes the file. Parse and With both go through Merge, which keeps
// the ranges sorted and disjoint. For a replay, RequestReplay sets `requested`, BeginScene moves
// it to `replaying`, and Replaying reports it until the next BeginScene.
std::optional<LevelProgress::Ranges> fileRanges;
std::optional<std::int32_t> requested;
std::optional<std::int32_t> replaying;

using Json = JsonReader::Json;

/// Sorted, with overlapping and adjacent ranges joined.
LevelProgress::Ranges Merge(LevelProgress::Ranges ranges) {
    // Once sorted by first level, a range can only touch the last merged one: [4, 6], [1, 3], [9,
    // 9] become [1, 6], [9, 9].
    std::sort(ranges.begin(), ranges.end());
    LevelProgress::Ranges merged;
    for (const auto& range : ranges) {
        // Compared in 64 bits, because adding 1 to a range that ends at INT32_MAX would overflow.
        if (!merged.empty() &&
            static_cast<std::int64_t>(range.first) <= static_cast<std::int64_t>(merged.back().second) + 1) {
            // The larger end is kept because a range may lie inside the one before, as [2, 3] does
            // in [1, 6].
            merged.back().second = std::max(merged.back().second, range.second);
        } else {
            merged.push_back(range);
        }
    }
    return merged;
}

/// The ranges in `bytes`, merged (overlapping or unsorted ranges say the same thing), or nothing
/// with the reason in `r`.
std::optional<LevelProgress::Ranges> Parse(JsonReader& r, std::span<const std::uint8_t> bytes) {
    auto doc = r.ParseDocument(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!doc || !r.ExpectObject(*doc, ""))
        return std::nullopt;
    const Json* won = JsonReader::Find(*doc, "won");
    if (won == nullptr) {
        r.Fail("won", "missing");
        return std::nullopt;
    }
    if (!r.ExpectArray(*won, "won"))
        return std::nullopt;
    LevelProgress::Ranges ranges;
    for (std::size_t i = 0; i < won->size(); ++i) {
        const std::string field = JsonReader::Element("won", i);
        const Json& pair = (*won)[i];
        if (!r.ExpectArray(pair, field))
            return std::nullopt;
        std::int32_t first = 0, last = 0;
        // The size has to be checked before the two elements are read by index.
        if (pair.size() != 2) {
            r.Fail(field, "expected [first, last], found " + std::to_string(pair.size()) + " numbers");
            return std::nullopt;
        }
        if (!r.ReadInt32(pair[0], JsonReader::Element(field, 0), first) ||
            !r.ReadInt32(pair[1], JsonReader::Element(field, 1), last))
            return std::nullopt;
        if (first < 1 || last < first) {
            r.Fail(field, "expected 1 <= first <= last, found [" + std::to_string(first) + ", " +
                              std::to_string(last) + "]");
            return std::nullopt;
        }
        ranges.emplace_back(first, last);
    }
    return Merge(std::move(ranges));
}

const JsonDataFile kFile{"progress file", ", showing the levels before the one reached as won",
                         "SA: could not save the levels won", LevelProgress::kMaxFileBytes};

}  // namespace

// Writes the form that Parse reads back: [1, 3] and [5, 5] give "won": [[1, 3], [5, 5]], and no
// ranges give an empty array.
std::string LevelProgress::Encode(const Ranges& won) {
    std::string text = "{\n  \"won\": [";
    for (std::size_t i = 0; i < won.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::string("[") + std::to_string(won[i].first) + ", " +
                std::to_string(won[i].second) + "]";
    }
    return text + "]\n}\n";
}

LevelProgress::Ranges LevelProgress::With(Ranges won, std::int32_t level) {
    // Added as a range of one level, which Merge then joins: 4 added to [1, 3], [5, 5] gives [1,
    // 5], and a level already covered changes nothing.
    won.emplace_back(level, level);
    return Merge(std::move(won));
}

LevelProgress::LoadResult LevelProgress::Load(const std::filesystem::path& path) {
    LoadResult result;
    result.won = kFile.Load<Ranges>(path, Parse, &result.warning);
    return result;
}

std::string LevelProgress::Save(const std::filesystem::path& path, const Ranges& won) {
    return kFile.Save<Ranges>(path, Encode(won), Parse);
}

std::filesystem::path LevelProgress::Path() {
    return engine::Application::persistentDataPath() / std::string(kFileName);
}

void LevelProgress::LoadFromDataFolder() {
    LoadResult result = Load(Path());
    if (!result.warning.empty()) {
        engine::Log::Warning(result.warning);
        engine::PersistentStorage::Flush();  // a damaged file may have been set aside
    }
    // Left empty when no usable file was found, which keeps Won on the save record.
    fileRanges = std::move(result.won);
}

LevelProgress::Ranges LevelProgress::Won() {
    // A loaded file with no ranges still counts here and means nothing won, so it does not bring
    // in the fallback.
    if (fileRanges)
        return *fileRanges;
    if (SA::SaveData.level <= 0)
        return {};
    // A record of 5 gives [1, 5], with level 6 as the one reached.
    return {{1, SA::SaveData.level}};
}

bool LevelProgress::IsWon(std::int32_t level) {
    for (const auto& [first, last] : Won()) {
        if (level >= first && level <= last)
            return true;
    }
    return false;
}

void LevelProgress::MarkWon(std::int32_t level) {
    // IsWon alone would not do: without a file it answers from the save record, and the win must
    // still be written.
    if (level < 1 || (fileRanges && IsWon(level)))
        return;
    // Starting from Won carries the implied ranges into the first file, so earlier levels stay
    // won. The result stays in memory even if the write fails, and the next new win writes the
    // whole set again.
    fileRanges = With(Won(), level);
    std::string error = Save(Path(), *fileRanges);
    if (error.empty()) {
        engine::PersistentStorage::Flush();
    } else {
        engine::Log::Warning(error);
    }
}

void LevelProgress::RequestReplay(std::int32_t levelIndex) {
    requested = levelIndex;
}

std::optional<std::int32_t> LevelProgress::BeginScene() {
    // Assigned even when nothing was requested, so a replay lasts one scene: after
    // RequestReplay(2) the first BeginScene returns 2 and the next, with no new request, returns
    // nothing.
    replaying = requested;
    requested.reset();
    return replaying;
}

std::optional<std::int32_t> LevelProgress::Replaying() {
    return replaying;
}

[[maybe_unused]] const bool kResetsWithWorld = engine::World::ResetsWith(&LevelProgress::ResetForTests);

void LevelProgress::ResetForTests() {
    fileRanges.reset();
    requested.reset();
    replaying.reset();
}

}  // namespace StandardAssets

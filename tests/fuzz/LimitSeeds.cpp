// Writes the fuzz targets' seeds at and just past every size, count and depth limit of their input,
// made from the limits' own definitions, and gives each target the -max_len that reaches them:
//   fuzz_limit_seeds DIR              writes DIR/TARGET/NAME for the targets save level settings script
//   fuzz_limit_seeds --max-len TARGET prints that target's -max_len
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "data/JsonReader.h"
#include "data/LevelLoader.h"
#include "data/LevelWriter.h"
#include "data/SaveFile.h"
#include "framework/Preferences.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;
using StandardAssets::JsonReader;
using StandardAssets::SaveFile;

// One file to write: `name` becomes the file name inside the target's folder, so it must be unique
// within one target, or the later seed overwrites the earlier.
struct Seed {
    std::string name;
    std::string bytes;
};

/// `depth` arrays around a number.
std::string Nested(int depth) {
    // Nested(3) gives "[[[1]]]": the number itself adds no level, so the depth is exactly the
    // count of brackets.
    return std::string(depth, '[') + "1" + std::string(depth, ']');
}

/// `text` followed by spaces up to `size` bytes.
std::string PaddedTo(std::string text, std::uintmax_t size) {
    // The max keeps a text that is already longer than `size` whole instead of cutting it.
    // PaddedTo("{}", 5) gives the two braces and three spaces; JSON allows trailing spaces, so
    // only the size changes.
    text.resize(std::max<std::size_t>(text.size(), size), ' ');
    return text;
}

// Reads the file byte for byte; one that can't be opened gives an empty string.
std::string ReadSource(const fs::path& relative) {
    std::ifstream in(fuzz::SourceDir() / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Seeds of a limit: one at it and one just past it, "NAME-at" and "NAME-past".
void AtAndPast(std::vector<Seed>& seeds, const std::string& name, std::size_t limit,
               const std::function<std::string(std::size_t)>& make) {
    // `make` gets the bare number and decides what it counts, so a caller whose limit is a highest
    // index must pass that index and not the count.
    seeds.push_back({name + "-at", make(limit)});
    seeds.push_back({name + "-past", make(limit + 1)});
}

std::vector<Seed> LevelSeeds() {
    std::vector<Seed> seeds;
    // Points into the catalog, which lives as long as the process, so the levels below can share
    // this one item. The catalog must hold at least one.
    const ItemData* item = &fuzz::Catalog().AllItems.front();
    // Writes a level of a single stage. `fill` changes just the part under test and the rest stays
    // at its defaults.
    auto stage = [](const std::function<void(LevelScript::StageData&)>& fill) {
        LevelScript level;
        fill(level.stages.emplace_back());
        return LevelWriter::ToJson(level);
    };
    AtAndPast(seeds, "bytes", LevelLoader::kMaxFileBytes,
              [&](std::size_t n) { return PaddedTo(stage([](auto&) {}), n); });
    AtAndPast(seeds, "nesting", JsonReader::kMaxNesting,
              [](std::size_t n) { return Nested(static_cast<int>(n)); });
    // Stages are left at their defaults, so their number is the only thing that grows.
    AtAndPast(seeds, "stages", LevelLoader::kMaxStages, [](std::size_t n) {
        LevelScript level;
        level.stages.resize(n);
        return LevelWriter::ToJson(level);
    });
    AtAndPast(seeds, "width", LevelLoader::kMaxColumns, [&](std::size_t n) {
        return stage([&](auto& s) { s.topWidth = s.bottomWidth = static_cast<int>(n); });
    });
    // Coordinates count from zero: the seed at the limit stands in column kMaxColumns - 1, the
    // last one, and the seed past it in column kMaxColumns.
    AtAndPast(seeds, "column", LevelLoader::kMaxColumns - 1, [&](std::size_t x) {
        return stage([&](auto& s) { s.bottomList.emplace_back().coor = {static_cast<int>(x), 0}; });
    });
    // Counted from zero like the column, but placed through a shelf in topList rather than an
    // entry of bottomList.
    AtAndPast(seeds, "row", LevelLoader::kMaxRows - 1, [&](std::size_t y) {
        return stage([&](auto& s) { s.topList.emplace_back().coor = {0, static_cast<int>(y)}; });
    });
    AtAndPast(seeds, "shelves", LevelLoader::kMaxEntries,
              [&](std::size_t n) { return stage([&](auto& s) { s.topList.resize(n); }); });
    AtAndPast(seeds, "stickmen", LevelLoader::kMaxEntries,
              [&](std::size_t n) { return stage([&](auto& s) { s.bottomList.resize(n); }); });
    AtAndPast(seeds, "goals", LevelLoader::kMaxEntries,
              [&](std::size_t n) { return stage([&](auto& s) { s.goals.assign(n, Colors::RED); }); });
    AtAndPast(seeds, "items", LevelLoader::kMaxEntries,
              [&](std::size_t n) { return stage([&](auto& s) { s.items.assign(n, item); }); });
    // All the items go on one shelf, unlike the "items" seeds, which fill the stage's own list.
    AtAndPast(seeds, "shelf-items", LevelLoader::kMaxShelfItems, [&](std::size_t n) {
        return stage([&](auto& s) { s.topList.emplace_back().items.assign(n, item); });
    });
    return seeds;
}

std::vector<Seed> SettingsSeeds() {
    std::vector<Seed> seeds;
    const std::string settings = ReadSource("assets/SettingsData.json");
    AtAndPast(seeds, "bytes", JsonReader::kMaxFileBytes,
              [&](std::size_t n) { return PaddedTo(settings, n); });
    AtAndPast(seeds, "nesting", JsonReader::kMaxNesting,
              [](std::size_t n) { return Nested(static_cast<int>(n)); });
    // Preferences are encoded from a default LoadResult, so no file is needed for them.
    const std::string preferences =
        StandardAssets::Preferences::Encode(StandardAssets::Preferences::LoadResult{}.data);
    AtAndPast(seeds, "preferences-bytes", StandardAssets::Preferences::kMaxFileBytes,
              [&](std::size_t n) { return PaddedTo(preferences, n); });
    return seeds;
}

std::vector<Seed> SaveSeeds() {
    std::vector<Seed> seeds;
    const std::vector<std::uint8_t> record = SaveFile::Encode(StandardAssets::SaveData{});
    auto text = [](const std::vector<std::uint8_t>& bytes) {
        return std::string(bytes.begin(), bytes.end());
    };
    // Bytes after the end record are read past with a warning: a file of the most bytes read.
    std::vector<std::uint8_t> largest = record;
    // Zeros follow the complete record up to the limit. There is no seed one byte larger, which is
    // why this target's maxLen has no + 1.
    largest.resize(SaveFile::kMaxFileBytes, 0);
    seeds.push_back({"bytes-at", text(largest)});
    // Libraries declared before the record's own, one of them the record's.
    AtAndPast(seeds, "libraries", SaveFile::kMaxLibraries, [&](std::size_t n) {
        // The new libraries go between the record's first 17 bytes and the remainder, which is
        // copied unchanged.
        std::vector<std::uint8_t> bytes(record.begin(), record.begin() + 17);
        // Adds n - 1 libraries, since the record brings one itself: for n = 4 the ids are 3, 4 and
        // 5. An id is written in a single byte, so n may not exceed 254 here.
        for (std::size_t id = 3; id < 3 + n - 1; ++id) {
            bytes.insert(bytes.end(), {12, static_cast<std::uint8_t>(id), 0, 0, 0, 1, 'L'});
        }
        bytes.insert(bytes.end(), record.begin() + 17, record.end());
        return text(bytes);
    });
    return seeds;
}

std::vector<Seed> ScriptSeeds() {
    std::vector<Seed> seeds;
    AtAndPast(seeds, "line", Driver::kMaxLineBytes, [](std::size_t n) {
        std::string comment(n, 'x');
        // Overwrites the first x instead of adding a character, so the line is exactly n bytes
        // without its newline. As a comment it carries no command, and the lines around it show
        // whether reading goes on.
        comment[0] = '#';
        return "set privacyPolicyAccepted true\n" + comment + "\nstate\n";
    });
    return seeds;
}

// `seeds` is a function, so asking for a target's maxLen builds no seeds.
struct Target {
    const char* name;
    std::vector<Seed> (*seeds)();
    /// The longest input the target must be fuzzed with to reach every limit.
    std::uintmax_t maxLen;
};

const std::vector<Target>& Targets() {
    // Level and settings need the + 1 because their "bytes-past" seed is one byte over the limit,
    // and a shorter -max_len would cut it back to the limit.
    static const std::vector<Target> targets = {
        {"save", &SaveSeeds, SaveFile::kMaxFileBytes},
        {"level", &LevelSeeds, LevelLoader::kMaxFileBytes + 1},
        {"settings", &SettingsSeeds, JsonReader::kMaxFileBytes + 1},
        // A line past the limit, with lines before and after it.
        {"script", &ScriptSeeds, 3 * Driver::kMaxLineBytes},
    };
    return targets;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--max-len") {
        for (const Target& target : Targets()) {
            if (args[1] == target.name) {
                // Only the number goes to standard output, so a script can pass it straight on;
                // errors go to stderr with exit code 2.
                std::printf("%ju\n", target.maxLen);
                return 0;
            }
        }
        std::fprintf(stderr, "fuzz_limit_seeds: no limits for the target \"%s\"\n", args[1].c_str());
        return 2;
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: fuzz_limit_seeds DIR | --max-len TARGET\n");
        return 2;
    }
    for (const Target& target : Targets()) {
        const fs::path dir = fs::path(args[0]) / target.name;
        // Emptying the folder first drops seeds that have since been renamed or removed. Only the
        // targets' own subfolders of DIR are cleared; anything else in DIR stays.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const Seed& seed : target.seeds()) {
            // Binary mode keeps newlines and zero bytes as they are, so the file has exactly the
            // size the seed was built for.
            std::ofstream out(dir / seed.name, std::ios::binary);
            out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
            // A file that failed to open fails here too, so one check covers both. The run stops
            // at the first failure and leaves the seeds already written.
            if (!out) {
                std::fprintf(stderr, "fuzz_limit_seeds: cannot write %s\n", (dir / seed.name).c_str());
                return 2;
            }
        }
    }
    return 0;
}

// Level asset JSON to LevelScript, with every fault reported as "FILE: FIELD: what".
#include "data/LevelLoader.h"

#include <dirent.h>
#include <sys/stat.h>

#include <charconv>
#include <string_view>
#include <vector>

#include <system_error>

#include "data/JsonReader.h"

namespace {

using StandardAssets::FieldPath;
using StandardAssets::JsonReader;
using Json = JsonReader::Json;

// Each method reads one kind of JSON value and returns nothing: a fault is recorded in the shared
// reader, and the loop in List tests that reader to stop early. Level reads the root, List walks
// an array, and Stage, Shelf and Clickable read its objects, so the call depth mirrors the nesting
// of the asset. The parser holds references only, so the reader and the catalog must outlive it.
class LevelParser {
public:
    LevelParser(JsonReader& reader, const ItemDatas& catalog) : r_(reader), catalog_(catalog) {}

    void Level(const Json& root, LevelScript& level) {
        // The type is checked before the keys, and the keys before any field is read, so a
        // misspelt key is reported instead of silently leaving its field at the default. Stage,
        // Shelf, Clickable and Coor begin the same way.
        if (!r_.ExpectObject(root, "") ||
            !r_.RejectUnknownKeys(root, "", {"levelDifficulty", "stages", "topEditor", "bottomEditor"})) {
            return;
        }
        r_.EnumField(root, "", "levelDifficulty", level.levelDifficulty, &ParseDifficulties, "difficulty");
        List(root, "", "stages", level.stages, &LevelParser::Stage,
             {LevelLoader::kMaxStages, "stages", "a level"});
        r_.BoolField(root, "", "topEditor", level.topEditor);
        r_.BoolField(root, "", "bottomEditor", level.bottomEditor);
    }

private:
    /// How long a list may be, and how its refusal reads: "600 shelves, more than the 512 a stage may have".
    struct Bound {
        // Inclusive: a list of exactly this many entries passes, so with kMaxStages at 8 a ninth
        // stage is the first to be refused.
        std::size_t most;
        const char* entries;
        const char* holder;
    };

    // Reads the array under `key` into `out`, handing each element to the member function `read`.
    // One loop thus serves stages, goals, items, shelves and stickmen, with the same bound check
    // and the same indexed field paths.
    template <typename T>
    void List(const Json& object, const FieldPath& parent, std::string_view key, std::vector<T>& out,
              void (LevelParser::*read)(const Json&, const FieldPath&, T&), Bound bound) {
        const Json* list = JsonReader::Find(object, key);
        const FieldPath field = parent.Key(key);
        // An absent key is no fault here: the function returns with `out` as it was, which is
        // empty for a fresh level.
        if (list == nullptr || !r_.ExpectArray(*list, field)) {
            return;
        }
        // Tested before the reserve and the loop, so an oversized array is refused without
        // building a single entry.
        if (list->size() > bound.most) {
            r_.Fail(field, std::to_string(list->size()) + " " + bound.entries + ", more than the " +
                               std::to_string(bound.most) + " " + bound.holder + " may have");
            return;
        }
        out.reserve(list->size());
        // The entry is appended before it is read, so a failing one remains in `out`, partly
        // filled, and the loop ends at the next test. A level is therefore usable only when the
        // reader has recorded no failure.
        for (std::size_t i = 0; i < list->size() && !r_.failed(); ++i) {
            (this->*read)((*list)[i], field.Index(i), out.emplace_back());
        }
    }

    // goalBased and itemBased are read independently and may both be true; GenerateLevel then goes
    // by the goals.
    void Stage(const Json& value, const FieldPath& path, LevelScript::StageData& stage) {
        if (!r_.ExpectObject(value, path) ||
            !r_.RejectUnknownKeys(value, path,
                                  {"topWidth", "bottomWidth", "goalBased", "goals", "itemBased", "items",
                                   "fromItem", "toItem", "topList", "bottomList"})) {
            return;
        }
        Width(value, path, "topWidth", stage.topWidth);
        Width(value, path, "bottomWidth", stage.bottomWidth);
        r_.BoolField(value, path, "goalBased", stage.goalBased);
        // Holds the limit and the holder text that the four large lists of a stage share. Its own
        // noun stays blank because each call below supplies one. The limit counts per list, so 512
        // shelves and 512 stickmen may stand in the same stage.
        const Bound entries{LevelLoader::kMaxEntries, "", "a stage"};
        List(value, path, "goals", stage.goals, &LevelParser::Goal, {entries.most, "goals", entries.holder});
        r_.BoolField(value, path, "itemBased", stage.itemBased);
        List(value, path, "items", stage.items, &LevelParser::Item, {entries.most, "items", entries.holder});
        OptionalItem(value, path, "fromItem", stage.fromItem);
        OptionalItem(value, path, "toItem", stage.toItem);
        List(value, path, "topList", stage.topList, &LevelParser::Shelf,
             {entries.most, "shelves", entries.holder});
        List(value, path, "bottomList", stage.bottomList, &LevelParser::Clickable,
             {entries.most, "stickmen", entries.holder});
    }

    // Applies the upper bound only: 16 columns pass and 17 fail. Zero and negative widths get
    // through, and ValidateLevel is where a width below 1 is refused.
    void Width(const Json& object, const FieldPath& parent, std::string_view key, std::int32_t& width) {
        if (r_.Int32Field(object, parent, key, width) && width > LevelLoader::kMaxColumns) {
            r_.Fail(parent.Key(key), std::to_string(width) + " columns, more than the " +
                                         std::to_string(LevelLoader::kMaxColumns) + " a stage may have");
        }
    }

    void Shelf(const Json& value, const FieldPath& path, ShelfData& shelf) {
        if (!r_.ExpectObject(value, path) ||
            !r_.RejectUnknownKeys(value, path, {"coor", "chain", "hidden", "items"})) {
            return;
        }
        Coor(value, path, shelf.coor);
        r_.BoolField(value, path, "chain", shelf.chain);
        r_.BoolField(value, path, "hidden", shelf.hidden);
        List(value, path, "items", shelf.items, &LevelParser::Item,
             {LevelLoader::kMaxShelfItems, "items", "a shelf"});
    }

    void Clickable(const Json& value, const FieldPath& path, ClickableData& stickman) {
        if (!r_.ExpectObject(value, path) ||
            !r_.RejectUnknownKeys(value, path, {"coor", "color", "hidden", "ice", "chain"})) {
            return;
        }
        Coor(value, path, stickman.coor);
        r_.EnumField(value, path, "color", stickman.color, &ParseColors, "colour");
        r_.BoolField(value, path, "hidden", stickman.hidden);
        r_.BoolField(value, path, "ice", stickman.ice);
        r_.EnumField(value, path, "chain", stickman.chain, &ParseChainDirection, "chain direction");
    }

    // Without a "coor" the entry keeps the coordinates it was built with. Negative values are not
    // refused here; CheckCoor in the validator does that.
    void Coor(const Json& object, const FieldPath& parent, engine::Vector2Int& coor) {
        const Json* value = JsonReader::Find(object, "coor");
        const FieldPath path = parent.Key("coor");
        if (value == nullptr || !r_.ExpectObject(*value, path) ||
            !r_.RejectUnknownKeys(*value, path, {"x", "y"})) {
            return;
        }
        if (!r_.Int32Field(*value, path, "x", coor.x) || !r_.Int32Field(*value, path, "y", coor.y)) {
            return;
        }
        // Coordinates count from 0, hence >= here where Width uses >: with 16 columns the last
        // valid x is 15, and with 512 rows the last valid y is 511. When both are too large, only
        // x is reported.
        if (coor.x >= LevelLoader::kMaxColumns) {
            r_.Fail(path.Key("x"), std::to_string(coor.x) + " is beyond the " +
                                       std::to_string(LevelLoader::kMaxColumns) +
                                       " columns a stage may have");
        } else if (coor.y >= LevelLoader::kMaxRows) {
            r_.Fail(path.Key("y"), std::to_string(coor.y) + " is beyond the " +
                                       std::to_string(LevelLoader::kMaxRows) + " rows a stage may have");
        }
    }

    // Gives ReadEnum the signature that List expects of an element reader.
    void Goal(const Json& value, const FieldPath& path, Colors& color) {
        r_.ReadEnum(value, path, color, &ParseColors, "colour");
    }

    // Turns a name into a pointer to the catalog's own entry, not a copy, which ties the level to
    // the lifetime of that catalog. An unknown name leaves the pointer null and records a failure.
    void Item(const Json& value, const FieldPath& path, const ItemData*& item) {
        std::string name;
        if (!r_.ReadString(value, path, name)) {
            return;
        }
        item = catalog_.Find(name);
        if (item == nullptr) {
            r_.Fail(path, "unknown item \"" + name + "\"");
        }
    }

    /// null stands for no template.
    void OptionalItem(const Json& object, const FieldPath& parent, std::string_view key,
                      const ItemData*& item) {
        const Json* value = JsonReader::Find(object, key);
        // An absent key and an explicit null both leave `item` untouched. A string goes through
        // Item, so a name the catalog lacks is still a fault in an optional field.
        if (value != nullptr && !value->is_null()) {
            Item(*value, parent.Key(key), item);
        }
    }

    JsonReader& r_;
    const ItemDatas& catalog_;
};

/// The level parser as the asset loader calls it.
auto LevelReader(const ItemDatas& catalog) {
    // The catalog is captured by reference, so the returned reader must not be used after the
    // catalog is gone. A new LevelParser is made for each call and keeps nothing between assets.
    return [&catalog](JsonReader& reader, const Json& root, LevelScript& level) {
        LevelParser(reader, catalog).Level(root, level);
    };
}

}  // namespace

LevelLoader::Result LevelLoader::Parse(std::string_view text, std::string_view fileLabel,
                                       const ItemDatas& catalog) {
    // The size is checked before any parsing; a text of exactly 4 MiB still passes. The reader
    // made here parses nothing and only words the refusal. LoadFile hands the same limit to
    // LoadJsonAsset instead.
    if (text.size() > kMaxFileBytes) {
        JsonReader reader{std::string(fileLabel)};
        reader.Fail("", std::to_string(text.size()) + " bytes, more than the " +
                            std::to_string(kMaxFileBytes) + " bytes allowed for this file");
        return {std::nullopt, reader.error()};
    }
    StandardAssets::JsonAsset<LevelScript> read =
        StandardAssets::ParseJsonAsset<LevelScript>(text, fileLabel, LevelReader(catalog));
    return {std::move(read.value), std::move(read.error)};
}

LevelLoader::Result LevelLoader::LoadFile(const std::filesystem::path& path, const ItemDatas& catalog) {
    StandardAssets::JsonAsset<LevelScript> read =
        StandardAssets::LoadJsonAsset<LevelScript>(path, LevelReader(catalog), kMaxFileBytes);
    return {std::move(read.value), std::move(read.error)};
}

LevelLoader::Result LevelLoader::LoadLevelByNumber(const std::filesystem::path& assetsDir, int levelNumber,
                                                   const ItemDatas& catalog) {
    // Refused before a path is built, so this message names the level number and no file.
    if (levelNumber < 1) {
        return {std::nullopt, "level number " + std::to_string(levelNumber) + " is not 1 or more"};
    }
    return LoadFile(LevelPath(assetsDir, levelNumber), catalog);
}

std::string LevelLoader::ResourceName(int levelNumber) {
    return "Levels/Level " + std::to_string(levelNumber);
}

std::filesystem::path LevelLoader::LevelPath(const std::filesystem::path& assetsDir, int levelNumber) {
    return assetsDir / "Levels" / ("Level " + std::to_string(levelNumber) + ".json");
}

// Works in two passes: the listing marks every level number found, in whatever order the folder
// yields them, and the count then walks up from 1 to the first gap. A folder that cannot be opened
// counts as 0 levels.
int LevelLoader::CountLevelFiles(const std::filesystem::path& assetsDir) {
    // One listing of the folder instead of a path built and a stat made per level.
    const std::string folder = (assetsDir / "Levels").string();
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    std::vector<bool> present;
    constexpr std::string_view kPrefix = "Level ", kSuffix = ".json";
    while (const dirent* entry = readdir(dir)) {
        // A view into the directory entry, which the next readdir may overwrite, so nothing may
        // keep it beyond this iteration.
        std::string_view name(entry->d_name);
        // Requires at least one character between prefix and suffix. "Level .json" has exactly 6 +
        // 5 characters and is skipped, which keeps the substr calls in range and gives digits[0]
        // something to read.
        if (name.size() <= kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
            name.substr(name.size() - kSuffix.size()) != kSuffix)
            continue;
        std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
        int n = 0;
        // Parsing stops at the first character that is not a digit, so "Level 3a.json" leaves
        // `end` short, and a number too large for int sets `ec`. A minus sign is accepted here,
        // and the n < 1 test then drops the name.
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // Only the name LevelPath writes: no sign, no leading zero.
        if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || digits[0] == '0')
            continue;
        bool regular = entry->d_type == DT_REG;
        // Some file systems report no type, and a link reports only that it is one. stat follows
        // links, so a link to a regular file counts, while a broken link makes stat fail and is
        // skipped.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            regular = stat((folder + "/" + std::string(name)).c_str(), &info) == 0 && S_ISREG(info.st_mode);
        }
        if (!regular)
            continue;
        // Slot n stands for level n and slot 0 stays unused. The addition is done in size_t so
        // that the largest int does not overflow.
        if (present.size() < static_cast<std::size_t>(n) + 1)
            present.resize(static_cast<std::size_t>(n) + 1, false);
        present[static_cast<std::size_t>(n)] = true;
    }
    closedir(dir);
    int count = 0;
    // With levels 1, 2 and 4 present the vector has 5 slots; slots 1 and 2 are set, slot 3 is not,
    // and the result is 2.
    while (static_cast<std::size_t>(count) + 1 < present.size() &&
           present[static_cast<std::size_t>(count) + 1])
        ++count;
    return count;
}

// Level asset JSON to LevelScript, with every fault reported as "FILE: FIELD: what".
#include "level/LevelLoader.h"

#include <system_error>

#include "framework/JsonReader.h"

namespace {

using StandardAssets::JsonReader;
using Json = JsonReader::Json;

// Walks a parsed level document from the root down and fills a LevelScript in place, while the
// loader functions below wrap that walk in file access and error reporting. Level hands each array
// to List, which calls back into Stage, Shelf, Clickable, Goal or Item for its elements, so
// nesting in the JSON becomes nesting of calls. Each call carries the field path built so far,
// which gives a fault its location. Faults gather in the shared JsonReader rather than in return
// values, so Parse looks at the reader once the walk is over and hands out a level only if nothing
// failed.
class LevelParser {
public:
    LevelParser(JsonReader& reader, const ItemDatas& catalog) : r_(reader), catalog_(catalog) {}

    void Level(const Json& root, LevelScript& level) {
        if (!r_.ExpectObject(root, "") ||
            !r_.RejectUnknownKeys(root, "", {"levelDifficulty", "stages", "topEditor", "bottomEditor"})) {
            return;
        }
        r_.EnumField(root, "", "levelDifficulty", level.levelDifficulty, &ParseDifficulties, "difficulty");
        List(root, "", "stages", level.stages, &LevelParser::Stage);
        r_.BoolField(root, "", "topEditor", level.topEditor);
        r_.BoolField(root, "", "bottomEditor", level.bottomEditor);
    }

private:
    // Reads an optional array by growing `out` one element at a time and passing each new element
    // to the member function `read`. With parent "stages[0]" and key "bottomList", the third
    // element is read under the path "stages[0].bottomList[2]".
    template <typename T>
    void List(const Json& object, std::string_view parent, std::string_view key, std::vector<T>& out,
              void (LevelParser::*read)(const Json&, const std::string&, T&)) {
        const Json* list = JsonReader::Find(object, key);
        const std::string field = JsonReader::Child(parent, key);
        // An absent key leaves `out` as it was and is no fault; a value that is present but not an
        // array is one.
        if (list == nullptr || !r_.ExpectArray(*list, field)) {
            return;
        }
        out.reserve(list->size());
        // The failure test ends the loop after the first bad element, so later ones are not read
        // once the reader holds a fault. Elements start out value-initialised, which is why fields
        // missing from the JSON end up with their defaults.
        for (std::size_t i = 0; i < list->size() && !r_.failed(); ++i) {
            (this->*read)((*list)[i], JsonReader::Element(field, i), out.emplace_back());
        }
    }

    void Stage(const Json& value, const std::string& path, LevelScript::StageData& stage) {
        if (!r_.ExpectObject(value, path) ||
            !r_.RejectUnknownKeys(value, path,
                                  {"topWidth", "bottomWidth", "goalBased", "goals", "itemBased", "items",
                                   "fromItem", "toItem", "topList", "bottomList"})) {
            return;
        }
        r_.Int32Field(value, path, "topWidth", stage.topWidth);
        r_.Int32Field(value, path, "bottomWidth", stage.bottomWidth);
        r_.BoolField(value, path, "goalBased", stage.goalBased);
        List(value, path, "goals", stage.goals, &LevelParser::Goal);
        r_.BoolField(value, path, "itemBased", stage.itemBased);
        List(value, path, "items", stage.items, &LevelParser::Item);
        // Unlike the entries of "items", these two accept null, so they go through OptionalItem
        // instead of Item.
        OptionalItem(value, path, "fromItem", stage.fromItem);
        OptionalItem(value, path, "toItem", stage.toItem);
        List(value, path, "topList", stage.topList, &LevelParser::Shelf);
        List(value, path, "bottomList", stage.bottomList, &LevelParser::Clickable);
    }

    void Shelf(const Json& value, const std::string& path, ShelfData& shelf) {
        if (!r_.ExpectObject(value, path) ||
            !r_.RejectUnknownKeys(value, path, {"coor", "chain", "hidden", "items"})) {
            return;
        }
        Coor(value, path, shelf.coor);
        r_.BoolField(value, path, "chain", shelf.chain);
        r_.BoolField(value, path, "hidden", shelf.hidden);
        List(value, path, "items", shelf.items, &LevelParser::Item);
    }

    void Clickable(const Json& value, const std::string& path, ClickableData& stickman) {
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

    // Takes the enclosing shelf or stickman, not the coordinate itself, because it looks up "coor"
    // on its own. If that key is absent, `coor` keeps the value it came with.
    void Coor(const Json& object, const std::string& parent, engine::Vector2Int& coor) {
        const Json* value = JsonReader::Find(object, "coor");
        const std::string path = JsonReader::Child(parent, "coor");
        if (value == nullptr || !r_.ExpectObject(*value, path) ||
            !r_.RejectUnknownKeys(*value, path, {"x", "y"})) {
            return;
        }
        r_.Int32Field(*value, path, "x", coor.x);
        r_.Int32Field(*value, path, "y", coor.y);
    }

    void Goal(const Json& value, const std::string& path, Colors& color) {
        r_.ReadEnum(value, path, color, &ParseColors, "colour");
    }

    void Item(const Json& value, const std::string& path, const ItemData*& item) {
        std::string name;
        if (!r_.ReadString(value, path, name)) {
            return;
        }
        // The level keeps the catalog's own pointer, not a copy of the item. An unknown name
        // stores nullptr and also records a fault, so Parse does not return such a level.
        item = catalog_.Find(name);
        if (item == nullptr) {
            r_.Fail(path, "unknown item \"" + name + "\"");
        }
    }

    /// null stands for no template.
    void OptionalItem(const Json& object, const std::string& parent, std::string_view key,
                      const ItemData*& item) {
        const Json* value = JsonReader::Find(object, key);
        // Absent and null both return without writing, leaving the field's nullptr in place; any
        // other value must be a known item name.
        if (value != nullptr && !value->is_null()) {
            Item(*value, JsonReader::Child(parent, key), item);
        }
    }

    JsonReader& r_;
    const ItemDatas& catalog_;
};

}  // namespace

LevelLoader::Result LevelLoader::Parse(std::string_view text, std::string_view fileLabel,
                                       const ItemDatas& catalog) {
    JsonReader reader{std::string(fileLabel)};
    LevelScript level;
    // Exceptions of the JSON library are turned into a fault with an empty field path, so callers
    // get them through Result::error like other faults.
    try {
        if (std::optional<Json> root = reader.ParseDocument(text)) {
            LevelParser(reader, catalog).Level(*root, level);
        }
    } catch (const Json::exception& e) {
        reader.Fail("", e.what());
    }
    // A fault may come after part of the level has been filled in; that partial level is dropped
    // here rather than returned.
    if (reader.failed()) {
        return {std::nullopt, reader.error()};
    }
    return {std::move(level), {}};
}

LevelLoader::Result LevelLoader::LoadFile(const std::filesystem::path& path, const ItemDatas& catalog) {
    // This reader serves only to read the file. Parse creates its own with the same label, so read
    // faults and content faults name the file alike.
    JsonReader reader(path.string());
    std::optional<std::string> text = reader.ReadFile(path);
    if (!text) {
        return {std::nullopt, reader.error()};
    }
    return Parse(*text, path.string(), catalog);
}

LevelLoader::Result LevelLoader::LoadLevelByNumber(const std::filesystem::path& assetsDir, int levelNumber,
                                                   const ItemDatas& catalog) {
    // Refused before a path is built, so this message, unlike the others, names no file.
    if (levelNumber < 1) {
        return {std::nullopt, "level number " + std::to_string(levelNumber) + " is not 1 or more"};
    }
    return LoadFile(LevelPath(assetsDir, levelNumber), catalog);
}

std::string LevelLoader::ResourceName(int levelNumber) {
    return "Levels/Level " + std::to_string(levelNumber);
}

// The file name has to stay in step with ResourceName: number 7 gives "Levels/Level 7" there and
// "Levels/Level 7.json" under `assetsDir` here.
std::filesystem::path LevelLoader::LevelPath(const std::filesystem::path& assetsDir, int levelNumber) {
    return assetsDir / "Levels" / ("Level " + std::to_string(levelNumber) + ".json");
}

int LevelLoader::CountLevelFiles(const std::filesystem::path& assetsDir) {
    int count = 0;
    std::error_code ec;
    // Files 1 to `count` are known to exist at each test. With levels 1, 2 and 4 on disk the
    // result is 2. Passing `ec` makes a file system error end the count instead of throwing.
    while (std::filesystem::is_regular_file(LevelPath(assetsDir, count + 1), ec)) {
        ++count;
    }
    return count;
}

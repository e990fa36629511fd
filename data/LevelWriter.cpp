// LevelScript to the JSON of a level asset.
#include "data/LevelWriter.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// A template that is absent becomes JSON null, so a reader can tell it from an item with a name.
// The name goes in as it stands; nlohmann's dump throws later if it is not valid UTF-8.
Json Item(const ItemData* item) {
    return item == nullptr ? Json(nullptr) : Json(item->name);
}

// Keeps the list's order and its null entries, so a gap among the items stays at its place. An
// empty list gives [] and not null.
Json Items(const std::vector<const ItemData*>& items) {
    Json list = Json::array();
    for (const ItemData* item : items) {
        list.push_back(Item(item));
    }
    return list;
}

Json Coor(engine::Vector2Int coor) {
    return Json{{"x", coor.x}, {"y", coor.y}};
}

// The full form of a stage, with each key present whatever its value. CompactStage relies on that
// when it picks keys out of the result. Json is ordered_json, so keys come out in the order they
// are listed here.
Json Stage(const LevelScript::StageData& stage) {
    Json goals = Json::array();
    for (Colors color : stage.goals) {
        goals.push_back(ToString(color));
    }
    Json topList = Json::array();
    for (const ShelfData& shelf : stage.topList) {
        topList.push_back({{"coor", Coor(shelf.coor)},
                           {"chain", shelf.chain},
                           {"hidden", shelf.hidden},
                           {"items", Items(shelf.items)}});
    }
    Json bottomList = Json::array();
    for (const ClickableData& stickman : stage.bottomList) {
        bottomList.push_back({{"coor", Coor(stickman.coor)},
                              {"color", ToString(stickman.color)},
                              {"hidden", stickman.hidden},
                              {"ice", stickman.ice},
                              {"chain", ToString(stickman.chain)}});
    }
    return {{"topWidth", stage.topWidth},
            {"bottomWidth", stage.bottomWidth},
            {"goalBased", stage.goalBased},
            {"goals", goals},
            {"itemBased", stage.itemBased},
            {"items", Items(stage.items)},
            {"fromItem", Item(stage.fromItem)},
            {"toItem", Item(stage.toItem)},
            {"topList", topList},
            {"bottomList", bottomList}};
}

}  // namespace

namespace {

/// One line of JSON with a space after every separator, as the shipped assets are written.
std::string Line(const Json& value) {
    // Built by hand because dump() without an indent puts no space after its separators. An object
    // with x 1 and y 0 comes out as {"x": 1, "y": 0}; empty containers come out as {} and [].
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            out += first ? "" : ", ";
            // The key goes through dump() as well, which adds the quotes and any escapes it needs.
            out += Json(it.key()).dump() + ": " + Line(it.value());
            first = false;
        }
        return out + "}";
    }
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) out += (i > 0 ? ", " : "") + Line(value[i]);
        return out + "]";
    }
    return value.dump();
}

std::string CompactStage(const LevelScript::StageData& stage, const std::string& indent) {
    const Json full = Stage(stage);
    std::string out = indent + "{\n";
    // Fields are gathered first and joined at the end, since which one is last, and so takes no
    // comma, depends on what was left out.
    std::vector<std::string> fields;
    fields.push_back(indent + "  \"topWidth\": " + std::to_string(stage.topWidth));
    fields.push_back(indent + "  \"bottomWidth\": " + std::to_string(stage.bottomWidth));
    if (stage.goalBased)
        fields.push_back(indent + "  \"goalBased\": true");
    if (!stage.goals.empty())
        fields.push_back(indent + "  \"goals\": " + Line(full["goals"]));
    if (stage.itemBased)
        fields.push_back(indent + "  \"itemBased\": true");
    if (!stage.items.empty())
        fields.push_back(indent + "  \"items\": " + Line(full["items"]));
    if (stage.fromItem != nullptr)
        fields.push_back(indent + "  \"fromItem\": " + Line(full["fromItem"]));
    if (stage.toItem != nullptr)
        fields.push_back(indent + "  \"toItem\": " + Line(full["toItem"]));
    // Both lists are written even when empty, as [] on the key's own line.
    for (const char* key : {"topList", "bottomList"}) {
        std::string list = indent + "  \"" + key + "\": [";
        // full is const, and operator[] on a const object needs the key to exist; Stage puts in
        // both.
        const Json& entries = full[key];
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Json entry = Json::object();
            for (auto it = entries[i].begin(); it != entries[i].end(); ++it) {
                const Json& v = it.value();
                // The boolean test must come first, as get<bool>() throws on another type. A false
                // flag and a chain of "NONE" are dropped; coor, color and items match neither case
                // and stay, even an empty items list.
                const bool isDefault =
                    (v.is_boolean() && !v.get<bool>()) || (it.key() == "chain" && v == "NONE");
                if (!isDefault)
                    entry[it.key()] = v;
            }
            list += (i > 0 ? ",\n" : "\n") + indent + "    " + Line(entry);
        }
        // The closing bracket gets its own line only when entries were written above it.
        list += entries.empty() ? "]" : "\n" + indent + "  ]";
        fields.push_back(list);
    }
    for (std::size_t i = 0; i < fields.size(); ++i) out += fields[i] + (i + 1 < fields.size() ? ",\n" : "\n");
    return out + indent + "}";
}

}  // namespace

// The frame is put together as text, so commas and indents are set here by hand. The two widest
// levels of indent belong to CompactStage, which is handed four spaces for a stage.
std::string LevelWriter::ToCompactJson(const LevelScript& level) {
    std::string out =
        "{\n  \"levelDifficulty\": " + Json(ToString(level.levelDifficulty)).dump() + ",\n  \"stages\": [\n";
    for (std::size_t i = 0; i < level.stages.size(); ++i) {
        out += CompactStage(level.stages[i], "    ") + (i + 1 < level.stages.size() ? ",\n" : "\n");
    }
    out += "  ]";
    // The comma leads here, because the stages list before it is written in any case and either
    // flag may be missing.
    if (level.topEditor)
        out += ",\n  \"topEditor\": true";
    if (level.bottomEditor)
        out += ",\n  \"bottomEditor\": true";
    return out + "\n}\n";
}

// Leaves the layout to dump(2), which spreads nested values over lines of their own with two
// spaces a level. Nothing is left out, unlike in ToCompactJson.
std::string LevelWriter::ToJson(const LevelScript& level) {
    Json stages = Json::array();
    for (const LevelScript::StageData& stage : level.stages) {
        stages.push_back(Stage(stage));
    }
    Json root = {{"levelDifficulty", ToString(level.levelDifficulty)},
                 {"stages", stages},
                 {"topEditor", level.topEditor},
                 {"bottomEditor", level.bottomEditor}};
    return root.dump(2) + "\n";
}

// LevelScript to the JSON of a level asset.
#include "level/LevelWriter.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Builds an ordered JSON tree from a LevelScript and prints it as indented text. ToJson converts
// the stages one by one through Stage, which uses the small helpers for coordinates and items.
// Item pointers are written as names, so they can be resolved again through a catalog. Nothing is
// checked for playability on the way.
Json Item(const ItemData* item) {
    return item == nullptr ? Json(nullptr) : Json(item->name);
}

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

Json Stage(const LevelScript::StageData& stage) {
    // Created explicitly as an array so that an empty list is written as [] and not as null, which
    // LevelLoader would not accept as an array.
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
    // A braced list made up of pairs that each begin with a string becomes a JSON object, and the
    // ordered type keeps the keys in the order given here.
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

std::string LevelWriter::ToJson(const LevelScript& level) {
    Json stages = Json::array();
    for (const LevelScript::StageData& stage : level.stages) {
        stages.push_back(Stage(stage));
    }
    Json root = {{"levelDifficulty", ToString(level.levelDifficulty)},
                 {"stages", stages},
                 {"topEditor", level.topEditor},
                 {"bottomEditor", level.bottomEditor}};
    // Indents by two spaces and ends the text with a newline. dump throws if a string, such as an
    // item name, is not valid UTF-8.
    return root.dump(2) + "\n";
}

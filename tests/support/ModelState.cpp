// Writing the model's board in the state report's form, and making random valid boards.
#include "tests/support/ModelState.h"

#include <algorithm>
#include <random>

using nlohmann::json;

namespace {

// These words must equal the ones in the game's report, since the two are compared as strings. Any
// result other than a win or a loss counts as "none".
const char* ResultName(ModelResult result) {
    switch (result) {
        case ModelResult::Win:
            return "win";
        case ModelResult::Lose:
            return "lose";
        default:
            return "none";
    }
}

}  // namespace

// Builds the same keys as GameBoardState so that the two can be compared directly. A field added
// to one must be added to the other. Arrays are compared by position, so the model has to list its
// slots, grid and shelves in the game's order.
json ModelState(const BoardModel& model) {
    json out;
    out["result"] = ResultName(model.result());
    json slots = json::array();
    for (const ModelSlot& slot : model.slots()) {
        json s = {{"active", slot.active}};
        // A negative occupant marks an empty slot. It must be caught before the cast below, which
        // would turn it into a huge index.
        if (slot.occupant < 0) {
            s["stickman"] = nullptr;
        } else {
            const ModelStickman& m = model.stickmen()[static_cast<std::size_t>(slot.occupant)];
            s["stickman"] = {{"color", std::string(ToString(m.color))}, {"items", m.taken}};
        }
        slots.push_back(s);
    }
    out["slots"] = slots;
    json grid = json::array();
    for (int i : model.Grid()) {
        const ModelStickman& m = model.stickmen()[static_cast<std::size_t>(i)];
        grid.push_back({{"x", m.x},
                        {"y", m.y},
                        {"color", std::string(ToString(m.color))},
                        {"hidden", m.hidden},
                        {"iced", m.iced},
                        {"ice", m.ice},
                        {"chain", std::string(ToString(m.chain))}});
    }
    out["grid"] = grid;
    json shelves = json::array();
    for (const ModelShelf& sh : model.shelves()) {
        // Shelves that no longer stand are left out, so positions in the output are not indices
        // into the model's shelves.
        if (!sh.standing)
            continue;
        json items = json::array();
        // Only the first count entries are on the shelf; what lies behind them in the array is not
        // reported.
        for (std::uint8_t k = 0; k < sh.count; ++k) items.push_back(std::string(ToString(sh.items[k])));
        shelves.push_back({{"x", sh.x},
                           {"y", sh.y},
                           {"items", items},
                           {"chained", sh.chained},
                           {"chainCount", sh.chainCount},
                           {"hidden", sh.hidden},
                           {"glass", sh.glass}});
    }
    out["shelves"] = shelves;
    return out;
}

// Cuts the full report down to the fields the model knows, so time, coins or panels cannot cause a
// difference. A key that is absent throws instead of passing as null.
json GameBoardState(const json& state) {
    json out;
    out["result"] = state.at("result");
    json slots = json::array();
    for (const json& slot : state.at("slots")) {
        json s = {{"active", slot.at("active")}};
        if (slot.at("stickman").is_null()) {
            s["stickman"] = nullptr;
        } else {
            s["stickman"] = {{"color", slot["stickman"].at("color")},
                             {"items", slot["stickman"].at("items")}};
        }
        slots.push_back(s);
    }
    out["slots"] = slots;
    json grid = json::array();
    for (const json& c : state.at("grid")) {
        grid.push_back({{"x", c.at("x")},
                        {"y", c.at("y")},
                        {"color", c.at("color")},
                        {"hidden", c.at("hidden")},
                        {"iced", c.at("iced")},
                        {"ice", c.at("ice")},
                        {"chain", c.at("chain")}});
    }
    out["grid"] = grid;
    json shelves = json::array();
    for (const json& sh : state.at("shelves")) {
        shelves.push_back({{"x", sh.at("x")},
                           {"y", sh.at("y")},
                           {"items", sh.at("items")},
                           {"chained", sh.at("chained")},
                           {"chainCount", sh.at("chainCount")},
                           {"hidden", sh.at("hidden")},
                           {"glass", sh.at("glass")}});
    }
    out["shelves"] = shelves;
    return out;
}

// Returns an empty string for equal boards, otherwise the first difference in the order listed,
// for example "slots[2]: game ..., model ...".
std::string BoardDifference(const json& game, const json& model) {
    if (game == model)
        return {};
    for (const char* part : {"result", "slots", "grid", "shelves"}) {
        if (game.at(part) == model.at(part))
            continue;
        // The result is a string and has no elements to walk through, and arrays of unequal size
        // cannot be paired up, so in both cases the whole part is printed.
        if (!game.at(part).is_array() || game.at(part).size() != model.at(part).size()) {
            return std::string(part) + ": game " + game.at(part).dump() + ", model " + model.at(part).dump();
        }
        for (std::size_t i = 0; i < game.at(part).size(); ++i) {
            if (game[part][i] != model[part][i]) {
                return std::string(part) + "[" + std::to_string(i) + "]: game " + game[part][i].dump() +
                       ", model " + model[part][i].dump();
            }
        }
    }
    // Reached when the four parts agree but the objects still differ, as with an extra key on one
    // side.
    return "differs";
}

// Draws everything from one generator, so a seed gives the same board again with the same standard
// library. Adding, removing or moving a draw changes the boards of existing seeds. Nothing here
// checks that the board can be won.
LevelScript RandomBoard(std::uint64_t seed, const ItemDatas& catalog, const RandomBoardOptions& options) {
    std::mt19937_64 random(seed);
    // The bound must be above zero, so the options need at least 2 for maxColumns and 1 for
    // maxRows.
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
    // A chance of 0.25 holds for draws below 250000 out of a million; 0 never holds and 1 always
    // does.
    auto chance = [&random](double p) { return static_cast<double>(random() % 1000000) < p * 1000000.0; };

    // With maxColumns at 4 the draw is 0 to 2, giving 2 to 4 columns.
    const int columns = 2 + below(options.maxColumns - 1);
    std::vector<int> rows(static_cast<std::size_t>(columns));
    int stickmen = 0;
    for (int& r : rows) {
        r = 1 + below(options.maxRows);
        stickmen += r;
    }
    std::vector<Colors> palette;
    for (Colors c : kAllColors) {
        if (c != Colors::NULL_)
            palette.push_back(c);
    }
    std::shuffle(palette.begin(), palette.end(), random);
    const int colourCount = std::min(stickmen, 2 + below(5));
    std::vector<Colors> colours;
    for (int i = 0; i < stickmen; ++i) {
        // The first stickmen take one different colour each, so every chosen colour occurs; the
        // others repeat them. With 5 stickmen and 3 colours, the last two draw from those three.
        colours.push_back(palette[static_cast<std::size_t>(i < colourCount ? i : below(colourCount))]);
    }
    std::shuffle(colours.begin(), colours.end(), random);

    LevelScript level;
    LevelScript::StageData stage;
    stage.bottomWidth = columns;
    std::size_t next = 0;
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows[static_cast<std::size_t>(x)]; ++y) {
            ClickableData c;
            c.coor = {x, y};
            c.color = colours[next++];
            c.ice = chance(options.iced);
            // Row 0 is never hidden, and no number is drawn for it.
            c.hidden = y > 0 && chance(options.hidden);
            stage.bottomList.push_back(c);
        }
    }
    auto at = [&stage](int x, int y) -> ClickableData* {
        for (ClickableData& c : stage.bottomList) {
            if (c.coor.x == x && c.coor.y == y)
                return &c;
        }
        return nullptr;
    };
    // Looking only to the right is enough to meet each pair once. If 0 and 1 are chained, 1 is
    // already taken when its turn comes, so 2 stays free for 3. The list no longer grows here,
    // which keeps the pointers valid.
    for (ClickableData& c : stage.bottomList) {
        ClickableData* right = at(c.coor.x + 1, c.coor.y);
        if (right != nullptr && c.chain == ChainDirection::NONE && right->chain == ChainDirection::NONE &&
            chance(options.chained)) {
            c.chain = ChainDirection::RIGHT;
            right->chain = ChainDirection::LEFT;
        }
    }

    auto templateOf = [&catalog](Colors color) -> const ItemData* {
        for (const ItemData& item : catalog.AllItems) {
            if (item.color == color)
                return &item;
        }
        return nullptr;
    };
    std::vector<const ItemData*> pool;
    // Three items per stickman in its own colour, so 5 stickmen give 15 items. These are pointers
    // into the catalogue, which must have an item for each colour used and must outlive the board.
    for (Colors c : colours) pool.insert(pool.end(), 3, templateOf(c));
    std::shuffle(pool.begin(), pool.end(), random);
    std::vector<std::vector<const ItemData*>> shelves;
    for (std::size_t i = 0; i < pool.size();) {
        // Shelves take 1 to 3 items, cut to what is left: 6 items with draws of 3, 2 and 3 give
        // shelves of 3, 2 and 1.
        const std::size_t k = std::min<std::size_t>(pool.size() - i, static_cast<std::size_t>(1 + below(3)));
        shelves.emplace_back(pool.begin() + static_cast<std::ptrdiff_t>(i),
                             pool.begin() + static_cast<std::ptrdiff_t>(i + k));
        i += k;
    }
    const int shelfColumns =
        std::max(1, std::min(options.maxShelfColumns, 1 + below(options.maxShelfColumns)));
    // Never wider than the number of shelves, so the first row is full. It is at least 1, which
    // the division below needs.
    stage.topWidth = std::min(shelfColumns, static_cast<int>(shelves.size()));
    for (std::size_t i = 0; i < shelves.size(); ++i) {
        ShelfData shelf;
        // Fills row by row: at width 3, shelf 4 lands at x 1, y 1.
        shelf.coor = {static_cast<int>(i) % stage.topWidth, static_cast<int>(i) / stage.topWidth};
        shelf.items = shelves[i];
        shelf.chain = chance(options.chainedShelf);
        shelf.hidden = chance(options.hiddenShelf);
        stage.topList.push_back(shelf);
    }
    level.stages.push_back(std::move(stage));
    return level;
}

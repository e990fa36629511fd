// Fuzz target: a level made from the input's bytes, played by the input's taps. However it is
// played, every item stays in exactly one place (a shelf or one stickman's hands), the count of
// each colour never changes, and no stickman ever holds more than three.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/ItemScript.h"
#include "board/ShelfObject.h"
#include "data/GameContent.h"
#include "data/LevelValidator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/SA.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using ColourCounts = std::array<int, kAllColors.size()>;

// Reads the input one byte at a time without copying it. Past the end it gives 0, so a level can
// be built from any input, even an empty one, while empty() tells the play loop when to stop.
class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool empty() const { return pos_ >= bytes_.size(); }
    std::uint8_t Next() { return empty() ? 0 : bytes_[pos_++]; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Gives the first catalog item of the colour. The pointer leads into the catalog itself, so it is
// valid as long as the catalog is.
const ItemData* ItemOf(Colors colour) {
    for (const ItemData& item : fuzz::Catalog().AllItems) {
        if (item.color == colour)
            return &item;
    }
    fuzz::Fail("no item of a colour in the catalog");
}

/// A grid of up to 5 x 4 stickmen in up to 5 colours with their obstacles, and shelves holding
/// three items of each stickman's colour in an order the bytes choose.
LevelScript MakeLevel(Bytes& in, ColourCounts& items) {
    // The remainder keeps each size in range: a byte of 7 gives 1 + 7 % 5 = 3 columns.
    const int columns = 1 + in.Next() % 5;
    const int rows = 1 + in.Next() % 4;
    const int colours = 1 + in.Next() % 5;
    LevelScript level;
    LevelScript::StageData& stage = level.stages.emplace_back();
    stage.topWidth = columns;
    stage.bottomWidth = columns;
    std::vector<const ItemData*> pool;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            // One byte decides the whole stickman. With five colours, 0x53 (83) gives colour value
            // 1 + 83 % 5 = 4, hidden and, where a right neighbour exists, chained to it, but no
            // ice.
            const std::uint8_t b = in.Next();
            ClickableData& stickman = stage.bottomList.emplace_back();
            stickman.coor = {x, y};
            stickman.color = static_cast<Colors>(1 + b % colours);
            stickman.hidden = (b & 0x10) != 0;
            stickman.ice = (b & 0x20) != 0;
            // The new stickman is already in the list, so its left neighbour is at size - 2.
            const bool tiedToLeft =
                x > 0 && stage.bottomList[stage.bottomList.size() - 2].chain == ChainDirection::RIGHT;
            // A tie from the left wins over this stickman's own chain bit, so chains come in pairs
            // and none leads off the row.
            if (tiedToLeft) {
                stickman.chain = ChainDirection::LEFT;
            } else if ((b & 0x40) != 0 && x + 1 < columns) {
                stickman.chain = ChainDirection::RIGHT;
            }
            // Items are added per stickman, so the level holds exactly what its stickmen need.
            for (int i = 0; i < kItemsPerStickman; ++i) pool.push_back(ItemOf(stickman.color));
        }
    }
    // Shuffle the items by the input, then shelve them 1 to 3 at a time, column by column.
    for (std::size_t i = pool.size(); i > 1; --i) std::swap(pool[i - 1], pool[in.Next() % i]);
    std::size_t next = 0;
    for (int k = 0; next < pool.size(); ++k) {
        const std::uint8_t b = in.Next();
        ShelfData& shelf = stage.topList.emplace_back();
        // Shelves fill row by row: with 3 columns, shelf 7 stands at column 1, row 2.
        shelf.coor = {k % columns, k / columns};
        shelf.chain = (b & 0x10) != 0;
        shelf.hidden = (b & 0x20) != 0 && shelf.coor.y > 0;
        // At least one item goes on each shelf, so the loop ends. With two left and b = 5, the
        // shelf would take 3 but gets 2.
        const std::size_t count = std::min<std::size_t>(1 + b % 3, pool.size() - next);
        for (std::size_t i = 0; i < count; ++i) shelf.items.push_back(pool[next++]);
    }
    items.fill(0);
    for (const ItemData* item : pool) ++items[static_cast<std::size_t>(item->color)];
    return level;
}

// Counts afresh from the live objects instead of trusting any tally the game keeps. An item lost,
// doubled or recoloured shows up as a wrong count or a second insertion.
void CheckItems(const ColourCounts& expected, const std::string& when) {
    ColourCounts counted{};
    std::unordered_set<const ItemScript*> placed;
    auto place = [&](const ItemScript* item, const char* where) {
        fuzz::Check(item != nullptr, std::string("a null item on ") + where + " " + when);
        fuzz::Check(placed.insert(item).second, std::string("an item in two places (") + where + ") " + when);
        ++counted[static_cast<std::size_t>(item->color)];
    };
    for (engine::GameObject* object : engine::World::Get().objects()) {
        if (object == nullptr)
            continue;
        if (auto* stickman = object->GetComponent<ClickableObject>()) {
            fuzz::Check(stickman->myItems.size() <= 3,
                        "a stickman holds " + std::to_string(stickman->myItems.size()) + " items " + when);
            for (const ItemScript* item : stickman->myItems) {
                place(item, "a stickman");
                fuzz::Check(item->color == stickman->myColor,
                            "a stickman holds an item of another colour " + when);
            }
        }
        if (auto* shelf = object->GetComponent<ShelfObject>()) {
            for (const ItemScript* item : shelf->myItems) place(item, "a shelf");
        }
    }
    for (Colors colour : kAllColors) {
        const auto c = static_cast<std::size_t>(colour);
        fuzz::Check(counted[c] == expected[c],
                    std::string(ToString(colour)) + " items: " + std::to_string(counted[c]) +
                        " where the level had " + std::to_string(expected[c]) + " " + when);
    }
}

}  // namespace

// Builds a level from the first bytes, sets up the save from the next one, then spends two bytes
// per step on a tap and a wait, checking the items after each step.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(std::span(data, size));
    ColourCounts items{};
    LevelScript level = MakeLevel(in, items);
    // A generated level can still break the validator's rules; such inputs are skipped, not
    // reported.
    if (!ValidateLevel(level).empty())
        return 0;

    fuzz::Game game;
    GameContent::levelOverride = std::move(level);
    // Read from the override because level has been moved from.
    const int columns = GameContent::levelOverride->stages[0].topWidth;
    int line = 0;
    auto run = [&](const std::string& command) {
        if (!game.driver().Execute(command, ++line))
            fuzz::Fail("the driver refused '" + command + "'");
    };
    // One byte sets several options: 0x98 (152) gives cart type 19 % 4 = 3 and, with its high bit
    // set, 100 coins.
    const std::uint8_t look = in.Next();
    run("set privacyPolicyAccepted true");
    run("set slotCount " + std::to_string(1 + look % StandardAssets::SaveData::kMaxSlotCount));
    run("set cartType " + std::to_string((look >> 3) % 4));
    run("set coins " + std::to_string((look & 0x80) ? 100 : 0));
    run("run 0");
    CheckItems(items, "after the level was built");

    // The step limit bounds the time a long input can take.
    for (int step = 0; !in.empty() && step < 200 && StandardAssets::SA::IsGame(); ++step) {
        const std::uint8_t op = in.Next();
        if (op < 0xF0) {
            const int x = op % columns;
            // The high bit allows rows behind the front. With 4 columns, 0x9A gives column 154 % 4
            // = 2 and row 9 % 4 = 1.
            const int y = (op & 0x80) != 0 ? (op >> 4) % 4 : 0;
            run("tap " + std::to_string(x) + " " + std::to_string(y));
        } else {
            run("tap-slot " + std::to_string(op % GameManager::instance->slots.size()));
        }
        const std::uint8_t wait = in.Next();
        // Short waits, at most 29/60 of a second, let the next tap land while things are still
        // moving; settle lets them come to rest.
        run(wait < 0x40 ? "settle" : "run " + std::to_string((wait % 30) / 60.0));
        CheckItems(items, "after step " + std::to_string(step));
    }
    run("settle");
    CheckItems(items, "at the end");
    return 0;
}

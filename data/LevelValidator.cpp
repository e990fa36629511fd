// The playability rules of a level asset, each refusal one sentence naming the entry at fault.
#include "data/LevelValidator.h"

#include <array>
#include <map>

namespace {

/// Guards the per-colour counts against values cast from outside the enumeration.
bool IsColor(Colors color) {
    // The accepted range, 0 up to the size of kAllColors, is also the size of the arrays in
    // CheckColourBalance, so a colour that passes here can index them.
    const auto value = static_cast<std::int32_t>(color);
    return value >= 0 && value < static_cast<std::int32_t>(kAllColors.size());
}

std::string Cell(engine::Vector2Int coor) {
    return "(" + std::to_string(coor.x) + ", " + std::to_string(coor.y) + ")";
}

// Builds the opening of a refusal, for example "stages[0].topList[2] at (1, 0)".
std::string Entry(std::size_t stage, const char* list, std::size_t index, engine::Vector2Int coor) {
    return "stages[" + std::to_string(stage) + "]." + list + "[" + std::to_string(index) + "] at " +
           Cell(coor);
}

// An empty string means no fault, the convention of all the checks here. Width 5 accepts x from 0
// to 4; y has no upper limit in this check.
std::string CheckCoor(std::size_t stage, const char* list, std::size_t index, engine::Vector2Int coor,
                      const char* widthName, int width) {
    if (coor.x < 0 || coor.y < 0) {
        return Entry(stage, list, index, coor) + " has a negative coordinate.";
    }
    if (coor.x >= width) {
        return Entry(stage, list, index, coor) + " lies beyond " + widthName + " " + std::to_string(width) +
               ".";
    }
    return {};
}

template <typename T>
std::string CheckSharedCells(std::size_t stage, const char* list, const std::vector<T>& entries) {
    std::map<engine::Vector2Int, std::size_t> taken;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // emplace leaves an existing key alone, so `it` points to the first entry that took the
        // cell. If entries 1 and 4 share one, the message is about entry 4 and names entry 1.
        auto [it, inserted] = taken.emplace(entries[i].coor, i);
        if (!inserted) {
            return Entry(stage, list, i, entries[i].coor) + " shares its cell with stages[" +
                   std::to_string(stage) + "]." + list + "[" + std::to_string(it->second) + "].";
        }
    }
    return {};
}

// Returns the first fault found, going shelf by shelf through position, item count and items.
// Shared cells are looked for only once every shelf has passed on its own.
std::string CheckShelves(std::size_t s, const LevelScript::StageData& stage) {
    for (std::size_t i = 0; i < stage.topList.size(); ++i) {
        const ShelfData& shelf = stage.topList[i];
        if (std::string fault = CheckCoor(s, "topList", i, shelf.coor, "topWidth", stage.topWidth);
            !fault.empty()) {
            return fault;
        }
        const auto count = static_cast<int>(shelf.items.size());
        // kMaxShelfItems is a separate constant from the member of the same name in LevelLoader,
        // which limits what may be read and not what may be played.
        if (count < 1 || count > kMaxShelfItems) {
            return Entry(s, "topList", i, shelf.coor) + " holds " + std::to_string(count) +
                   " items; a shelf holds 1 to " + std::to_string(kMaxShelfItems) + ".";
        }
        for (std::size_t k = 0; k < shelf.items.size(); ++k) {
            const ItemData* item = shelf.items[k];
            // Must come before the colour test, which dereferences the item. CheckColourBalance
            // later follows the same pointers without a test of its own and relies on this one.
            if (item == nullptr) {
                return Entry(s, "topList", i, shelf.coor) + " has no item template at items[" +
                       std::to_string(k) + "].";
            }
            if (item->color == Colors::NULL_ || !IsColor(item->color)) {
                return Entry(s, "topList", i, shelf.coor) + " holds \"" + item->name + "\" of the colour " +
                       std::string(ToString(item->color)) + ".";
            }
        }
    }
    return CheckSharedCells(s, "topList", stage.topList);
}

// Returns a pointer into the stage's own list, or null when the cell is free. The chain check
// calls it after shared cells are ruled out, so at most one stickman can match.
const ClickableData* StickmanAt(const LevelScript::StageData& stage, engine::Vector2Int coor) {
    for (const ClickableData& stickman : stage.bottomList) {
        if (stickman.coor == coor) {
            return &stickman;
        }
    }
    return nullptr;
}

// Runs in three steps: each stickman's position and colour, then shared cells, then chains. The
// chains come last because looking up a partner needs every cell to hold one stickman at most.
std::string CheckStickmen(std::size_t s, const LevelScript::StageData& stage) {
    for (std::size_t i = 0; i < stage.bottomList.size(); ++i) {
        const ClickableData& stickman = stage.bottomList[i];
        if (std::string fault =
                CheckCoor(s, "bottomList", i, stickman.coor, "bottomWidth", stage.bottomWidth);
            !fault.empty()) {
            return fault;
        }
        if (stickman.color == Colors::NULL_ || !IsColor(stickman.color)) {
            return Entry(s, "bottomList", i, stickman.coor) + " has the colour " +
                   std::string(ToString(stickman.color)) + ".";
        }
    }
    if (std::string fault = CheckSharedCells(s, "bottomList", stage.bottomList); !fault.empty()) {
        return fault;
    }
    for (std::size_t i = 0; i < stage.bottomList.size(); ++i) {
        const ClickableData& stickman = stage.bottomList[i];
        if (stickman.chain == ChainDirection::NONE) {
            continue;
        }
        // NONE was skipped above, so any value other than RIGHT is treated as LEFT.
        const bool right = stickman.chain == ChainDirection::RIGHT;
        const engine::Vector2Int partnerCell = stickman.coor + engine::Vector2Int(right ? 1 : -1, 0);
        const ChainDirection wanted = right ? ChainDirection::LEFT : ChainDirection::RIGHT;
        const ClickableData* partner = StickmanAt(stage, partnerCell);
        // A stickman chained RIGHT at (2, 0) needs one chained LEFT at (3, 0). Both halves are
        // tested, so a lone half is caught whichever side is missing. One chained LEFT at x = 0
        // always fails, since negative cells have already been refused.
        if (partner == nullptr || partner->chain != wanted) {
            return Entry(s, "bottomList", i, stickman.coor) + " is chained " +
                   std::string(ToString(stickman.chain)) + " but no " + std::string(ToString(wanted)) +
                   "-chained stickman stands at " + Cell(partnerCell) + ".";
        }
    }
    return {};
}

// Uses colours as array indexes and follows item pointers unchecked, so it may run only on a stage
// that has passed CheckShelves and CheckStickmen.
std::string CheckColourBalance(const LevelScript::StageData& stage) {
    std::array<int, kAllColors.size()> items{};
    std::array<int, kAllColors.size()> stickmen{};
    for (const ShelfData& shelf : stage.topList) {
        for (const ItemData* item : shelf.items) {
            ++items[static_cast<std::size_t>(item->color)];
        }
    }
    for (const ClickableData& stickman : stage.bottomList) {
        ++stickmen[static_cast<std::size_t>(stickman.color)];
    }
    for (Colors color : kAllColors) {
        const auto c = static_cast<std::size_t>(color);
        // A colour that appears nowhere passes as 0 = 0. Too many items and too few are both
        // refused: at three items per stickman, two stickmen accept 6 items, but neither 5 nor 9.
        if (items[c] == kItemsPerStickman * stickmen[c]) {
            continue;
        }
        const std::string name(ToString(color));
        std::string sentence =
            "stages[0] holds " + std::to_string(items[c]) + " " + name + " items on its shelves";
        // The counts are known to differ here, so without a stickman of this colour there must be
        // at least one item left over.
        if (stickmen[c] == 0) {
            return sentence + " but has no " + name + " stickman to collect them.";
        }
        sentence += ", but its " + std::to_string(stickmen[c]) + " " + name;
        sentence += stickmen[c] == 1 ? " stickman needs " : " stickmen need ";
        return sentence + "exactly " + std::to_string(kItemsPerStickman * stickmen[c]) + ".";
    }
    return {};
}

}  // namespace

// Every stage must have valid widths, shelves and stickmen, but only stage 0 has to contain
// stickmen and balance its colours. The first fault ends the check, so one in a later stage is
// reported ahead of an imbalance in stage 0.
std::string ValidateLevel(const LevelScript& level) {
    if (level.stages.empty()) {
        return "The level has no stages.";
    }
    for (std::size_t s = 0; s < level.stages.size(); ++s) {
        const LevelScript::StageData& stage = level.stages[s];
        const std::string name = "stages[" + std::to_string(s) + "]";
        // The widths are checked first because CheckCoor measures every x against them; with a
        // width of 0 the blame would fall on the first entry instead.
        if (stage.topWidth < 1) {
            return name + ".topWidth is " + std::to_string(stage.topWidth) +
                   "; a stage needs at least one column.";
        }
        if (stage.bottomWidth < 1) {
            return name + ".bottomWidth is " + std::to_string(stage.bottomWidth) +
                   "; a stage needs at least one column.";
        }
        if (std::string fault = CheckShelves(s, stage); !fault.empty()) {
            return fault;
        }
        if (std::string fault = CheckStickmen(s, stage); !fault.empty()) {
            return fault;
        }
    }
    const LevelScript::StageData& first = level.stages.front();
    // Needs its own test: a stage with neither shelves nor stickmen would pass the balance check,
    // as every colour counts 0 on both sides.
    if (first.bottomList.empty()) {
        return "stages[0] has no stickmen.";
    }
    return CheckColourBalance(first);
}

// The level asset's authoring operations: generating stage 0 from goals or items, and replacing
// one item template by another.
#include "data/LevelScript.h"

#include <algorithm>
#include <numeric>

#include "data/ItemDatas.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

/// One random key per element, drawn in list order; a stable sort keeps equal keys in list order.
template <typename T>
std::vector<T> Shuffled(const std::vector<T>& list, LevelRandom& rand) {
    // All keys are drawn before the sort begins. A comparator that drew numbers itself would give
    // inconsistent answers and break the ordering the sort relies on. Exactly one draw per element
    // also keeps the state of `rand` predictable afterwards.
    std::vector<std::uint32_t> keys;
    keys.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        keys.push_back(rand.Next());
    }
    std::vector<std::size_t> order(list.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts positions, not elements: keys 50, 10, 30 for a, b, c give the order 1, 2, 0 and the
    // result b, c, a.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<T> out;
    out.reserve(list.size());
    for (std::size_t i : order) {
        out.push_back(list[i]);
    }
    return out;
}

/// Entry i of a field `width` wide: rows fill from the left; a width of 0 keeps everything in row 0.
engine::Vector2Int Cell(int i, int width) {
    if (width == 0) {
        return {i, 0};
    }
    // Entry 6 in a field 4 wide lands at (2, 1). The branch above also keeps a width of 0 from
    // reaching this division.
    return {i % width, i / width};
}

/// Nothing for an empty pool: there is no stickman to feed.
void SplitIntoShelves(std::vector<const ItemData*>& pool, LevelScript::MainList& mainList) {
    if (pool.empty()) {
        return;
    }
    std::size_t next = 0;
    do {
        const int left = static_cast<int>(pool.size() - next);
        // The upper bound is exclusive, so a shelf gets 1 to 3 items and never more than are left.
        // Six items may split as 2, 3 and 1: for the last shelf one item is left and the range is
        // 1 to 1.
        const int k = engine::Random::Range(1, std::min(left, 3) + 1);
        std::vector<const ItemData*> shelf(pool.begin() + static_cast<std::ptrdiff_t>(next),
                                           pool.begin() + static_cast<std::ptrdiff_t>(next) + k);
        mainList.push_back(std::move(shelf));
        next += static_cast<std::size_t>(k);
    } while (next < pool.size());
    // The pool is the caller's own vector and comes back empty.
    pool.clear();
}

std::string CellText(engine::Vector2Int coor) {
    return "(" + std::to_string(coor.x) + ", " + std::to_string(coor.y) + ")";
}

}  // namespace

// Empties both lists first, then builds the shelf contents, then the stickmen, and lastly places
// the shelves. The item shuffle and the stickman shuffle both draw from `rand` in that order, so
// swapping them would change the level a given seed yields.
void LevelScript::GenerateLevel() {
    if (stages.empty()) {
        stages.emplace_back();
    }
    // Taken only after the stage list is known to be non-empty, since appending a stage could move
    // the elements and leave the reference dangling.
    StageData& stage = stages[0];
    stage.topList.clear();
    stage.bottomList.clear();

    // Item mode stops here too when there is no catalog, although it takes its templates from
    // stage.items alone.
    const ItemDatas* catalog = ItemDatas::Load("ItemDatas");
    if (catalog == nullptr) {
        engine::Log::Error("NO DATA!");
        return;
    }
    MainList mainList;
    // When both flags are set, the goals decide.
    if (stage.goalBased) {
        GetItemList(*catalog, mainList);
    } else if (stage.itemBased) {
        GetItemList(stage.items, mainList);
    } else {
        engine::Log::Error("SELECT GOAL BASED OR ITEM BASED");
        return;
    }
    if (mainList.empty()) {
        // GetItemList has already logged its own failures, such as a colour without items. Only an
        // empty input list arrives here unreported.
        if (stage.goalBased ? stage.goals.empty() : stage.items.empty()) {
            engine::Log::Error(stage.goalBased ? "NO GOALS!" : "NO ITEMS!");
        }
        return;
    }

    if (stage.goalBased) {
        // A second shuffle, separate from the one over the items, so the order of the stickmen
        // does not follow the order of the shelves.
        const std::vector<Colors> goals = Shuffled(stage.goals, rand);
        for (std::size_t i = 0; i < goals.size(); ++i) {
            ClickableData stickman;
            stickman.coor = Cell(static_cast<int>(i), stage.bottomWidth);
            stickman.color = goals[i];
            stage.bottomList.push_back(stickman);
        }
    } else {
        const std::vector<const ItemData*> items = Shuffled(stage.items, rand);
        for (std::size_t i = 0; i < items.size(); ++i) {
            ClickableData stickman;
            stickman.coor = Cell(static_cast<int>(i), stage.bottomWidth);
            stickman.color = items[i] != nullptr ? items[i]->color : Colors::NULL_;
            stage.bottomList.push_back(stickman);
        }
    }
    for (std::size_t i = 0; i < mainList.size(); ++i) {
        ShelfData shelf;
        shelf.coor = Cell(static_cast<int>(i), stage.topWidth);
        // Moves the contents out, so mainList must not be read after this loop.
        shelf.items = std::move(mainList[i]);
        stage.topList.push_back(std::move(shelf));
    }
}

// Reads stages[0] unchecked, so there must be at least one stage. A missing colour returns before
// anything is added to mainList, which GenerateLevel recognises by the list being empty.
void LevelScript::GetItemList(const ItemDatas& itemDatas, MainList& mainList) {
    std::vector<const ItemData*> pool;
    for (Colors color : stages[0].goals) {
        const ItemData* taken = nullptr;
        // Looks for a template already picked for this colour, so that a repeated goal reuses it.
        // Goals A, B, A give a pool of nine: six of one template for A and three of one for B.
        for (const ItemData* item : pool) {
            if (item->color == color) {
                taken = item;
                break;
            }
        }
        if (taken == nullptr) {
            std::vector<const ItemData*> ofColor;
            for (const ItemData& item : itemDatas.AllItems) {
                if (item.color == color) {
                    // Stores the address of the catalog's entry, which is why the catalog must
                    // stay alive and unchanged while the level uses it.
                    ofColor.push_back(&item);
                }
            }
            if (ofColor.empty()) {
                engine::Log::Error("NO ITEM OF COLOR " + std::string(ToString(color)) + "!");
                return;
            }
            taken =
                ofColor[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ofColor.size())))];
        }
        pool.insert(pool.end(), 3, taken);
    }
    pool = Shuffled(pool, rand);
    SplitIntoShelves(pool, mainList);
}

// A template listed twice contributes six items. One null entry abandons the whole list and leaves
// mainList as it was.
void LevelScript::GetItemList(const std::vector<const ItemData*>& usableItems, MainList& mainList) {
    std::vector<const ItemData*> pool;
    for (const ItemData* item : usableItems) {
        if (item == nullptr) {
            engine::Log::Error("ITEM IS NULL");
            return;
        }
        pool.insert(pool.end(), 3, item);
    }
    pool = Shuffled(pool, rand);
    SplitIntoShelves(pool, mainList);
}

// Every check that can refuse the change comes before the first write, so a logged error means an
// untouched level.
void LevelScript::ChangeItem() {
    if (stages.empty()) {
        engine::Log::Error("FROM ITEM IS NULL");
        return;
    }
    StageData& stage = stages[0];
    const ItemData* fromItem = stage.fromItem;
    const ItemData* toItem = stage.toItem;
    if (fromItem == nullptr) {
        engine::Log::Error("FROM ITEM IS NULL");
        return;
    }
    if (toItem == nullptr) {
        engine::Log::Error("TO ITEM IS NULL");
        return;
    }
    // These pointers stay valid because topList is neither grown nor shrunk below; only the
    // contents of its shelves change.
    std::vector<ShelfData*> shelves;
    for (ShelfData& shelf : stage.topList) {
        if (std::find(shelf.items.begin(), shelf.items.end(), fromItem) != shelf.items.end()) {
            shelves.push_back(&shelf);
        }
    }
    if (shelves.empty()) {
        engine::Log::Error("FROM ITEM COULDN'T FIND");
        return;
    }
    int count = 0;
    for (const ShelfData* shelf : shelves) {
        // Counts occurrences and not shelves, as one shelf may hold the template several times.
        count += static_cast<int>(std::count(shelf->items.begin(), shelf->items.end(), fromItem));
    }
    // Every full group of three replaced items calls for one recoloured stickman: 6 occurrences
    // need two. Below 3 there is no full group, so the items are replaced and no stickman changes.
    const bool recolour = fromItem->color != toItem->color && count >= 3;
    if (recolour) {
        // Checked before anything changes, so that a short list leaves the level as it was.
        const auto stickmen =
            std::count_if(stage.bottomList.begin(), stage.bottomList.end(),
                          [fromItem](const ClickableData& c) { return c.color == fromItem->color; });
        if (stickmen < count / 3) {
            engine::Log::Error("NOT ENOUGH " + std::string(ToString(fromItem->color)) +
                               " STICKMEN TO RECOLOR!");
            return;
        }
    }
    for (ShelfData* shelf : shelves) {
        std::replace(shelf->items.begin(), shelf->items.end(), fromItem, toItem);
    }
    // With equal colours the stickmen already match the new items, so swapping the templates was
    // all there was to do.
    if (fromItem->color == toItem->color) {
        return;
    }
    engine::Log::Info(std::to_string(count));
    engine::Log::Info(std::to_string(count / 3));
    if (!recolour) {
        return;
    }
    for (int i = 0; i < count / 3; ++i) {
        // Always finds a match: the earlier check counted at least count / 3 stickmen of the old
        // colour, and each pass turns just one of them into a different colour. The search
        // restarts from the front and so takes them in list order.
        auto stickman =
            std::find_if(stage.bottomList.begin(), stage.bottomList.end(),
                         [fromItem](const ClickableData& c) { return c.color == fromItem->color; });
        engine::Log::Info("bottomList[" + std::to_string(stickman - stage.bottomList.begin()) + "] at " +
                          CellText(stickman->coor) + " " + std::string(ToString(stickman->color)));
        stickman->color = toItem->color;
        engine::Log::Info(std::string(ToString(stickman->color)) + " " +
                          std::string(ToString(toItem->color)));
    }
}

// A level asset: its difficulty and its stages of shelves and stickmen, plus the level
// generator's inputs. Passive data, read by the spawner and the board.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "data/ClickableData.h"
#include "data/Colors.h"
#include "data/Difficulties.h"
#include "data/ItemData.h"
#include "data/ShelfData.h"

class ItemDatas;

/// The level's own random source for the generator's shuffles. A level made or loaded starts from
/// the standard library's default seed (a copy goes on from the original's state); it is not part
/// of the asset, so equality ignores it.
class LevelRandom {
public:
    /// A non-negative random integer.
    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }
    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    friend bool operator==(const LevelRandom&, const LevelRandom&) { return true; }

private:
    std::minstd_rand engine_;
};

/// Item templates are `const ItemData*` into the catalog the level was loaded against (nullptr
/// where the asset has none): the catalog must outlive the level and not change while the level
/// refers to it.
struct LevelScript {
    struct StageData {
        /// Shelf columns; the top field is centred on it.
        std::int32_t topWidth = 0;
        /// Stickman columns; the bottom field is centred on it.
        std::int32_t bottomWidth = 0;
        bool goalBased = false;
        /// Generator input: one colour per stickman to generate.
        std::vector<Colors> goals;
        bool itemBased = false;
        /// Generator input: one item template per stickman to generate.
        std::vector<const ItemData*> items;
        /// Item replacement tool: the template to replace and its replacement.
        const ItemData* fromItem = nullptr;
        const ItemData* toItem = nullptr;
        std::vector<ShelfData> topList;
        std::vector<ClickableData> bottomList;

        friend bool operator==(const StageData&, const StageData&) = default;
    };

    Difficulties levelDifficulty = Difficulties::Normal;
    /// In play order; only stage 0 is played, every stage is built.
    std::vector<StageData> stages;
    bool topEditor = false;
    bool bottomEditor = false;
    LevelRandom rand;

    /// One inner list per shelf to create.
    using MainList = std::vector<std::vector<const ItemData*>>;

    /// Authoring: rebuilds stage 0's shelves and stickmen from its goals or items, three items of a
    /// stickman's colour for every stickman. The catalog is the resource "ItemDatas"; picks use the
    /// engine's shared random source, shuffles `rand`. Errors are logged; stage 0 is left with
    /// empty lists.
    void GenerateLevel();
    /// The shelf contents for stage 0's `goals`, one catalog template per colour.
    void GetItemList(const ItemDatas& itemDatas, MainList& mainList);
    /// The shelf contents for `usableItems`, three of each.
    void GetItemList(const std::vector<const ItemData*>& usableItems, MainList& mainList);
    /// Authoring: replaces stage 0's `fromItem` by `toItem` on the shelves and recolours enough
    /// stickmen to keep three items per stickman. Errors are logged and change nothing.
    void ChangeItem();

    friend bool operator==(const LevelScript&, const LevelScript&) = default;
};

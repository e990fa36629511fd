// A level asset: its difficulty and its stages of shelves and stickmen, plus the level
// generator's inputs. Passive data, read by the spawner and the board.
#pragma once

#include <cstdint>
#include <vector>

#include "level/ClickableData.h"
#include "level/Colors.h"
#include "level/Difficulties.h"
#include "level/ItemData.h"
#include "level/ShelfData.h"

/// Item templates are `const ItemData*` into the catalog the level was loaded against (nullptr
/// where the asset has none): the catalog must outlive the level and not change while the level
/// refers to it. The generator's random source is not part of the asset; the authoring tool is
/// handed one.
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

    friend bool operator==(const LevelScript&, const LevelScript&) = default;
};

// The board model next to the game: the model's board written as the driver's state report
// writes the game's, a comparison naming the first difference, and random valid boards.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "data/ItemDatas.h"
#include "data/LevelScript.h"
#include "rules/BoardModel.h"

/// The parts of a `state` line the model predicts: result, slots, grid and shelves.
nlohmann::json ModelState(const BoardModel& model);
/// The same parts of the game's `state` line.
nlohmann::json GameBoardState(const nlohmann::json& state);
/// Empty when they agree; otherwise the first place where they differ.
std::string BoardDifference(const nlohmann::json& game, const nlohmann::json& model);

struct RandomBoardOptions {
    int maxColumns = 6;
    int maxRows = 4;
    int maxShelfColumns = 4;
    int maxShelfRows = 4;
    /// Chance, per stickman or shelf, of each obstacle.
    double chained = 0.15;
    double iced = 0.12;
    double hidden = 0.12;
    double chainedShelf = 0.12;
    double hiddenShelf = 0.12;
};

/// A level the validator accepts: every stickman's three items on the shelves, chained pairs side
/// by side, hidden stickmen behind the front row. The same seed gives the same level.
LevelScript RandomBoard(std::uint64_t seed, const ItemDatas& catalog, const RandomBoardOptions& options = {});

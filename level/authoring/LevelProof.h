// Proving a level as the shipped set is proved: the save record it is played with, whether it may
// buy the fifth slot (never for a shipped level), and the winning line written as a driver script.
#pragma once

#include <string>
#include <vector>

#include "data/LevelScript.h"
#include "data/SaveData.h"
#include "level/authoring/LevelSolver.h"
#include "rules/BoardModel.h"

struct GameSettings;

class LevelProof {
public:
    /// `levelNumber` 0 stands for a level file outside the shipped set, played at level index 1
    /// unless `levelIndexSet`.
    LevelProof(const GameSettings& settings, const LevelScript& level, int levelNumber, bool allowBuy,
               StandardAssets::SaveData save = {}, bool levelIndexSet = false);

    /// The board the level starts with, and the coins the player holds (the slot's price when it
    /// may be bought).
    const BoardModel& start() const { return start_; }
    bool allowBuy() const { return allowBuy_; }

    SolveResult Solve(std::size_t maxNodes = SolveOptions{}.maxNodes, const SearchBounds& bounds = {}) const;

    /// The winning line as a script for the headless driver, starting from a fresh save record;
    /// `fileLabel` names a level file outside the shipped set.
    std::string Script(const std::vector<ModelMove>& moves, const std::string& fileLabel = {}) const;

private:
    int levelNumber_;
    bool allowBuy_;
    BoardModel start_;
};

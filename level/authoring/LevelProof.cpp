// The shipped set's proof settings and the script form of a winning line.
#include "level/authoring/LevelProof.h"

#include <algorithm>
#include <sstream>

#include "data/GameSettings.h"
#include "level/authoring/ModelRulesOf.h"

namespace {

// Fixes the save record a level is tried with, builds the starting board from it once, and gives
// that board to both the solver and the script writer. `Played` settles the level index and the
// coins before the rules are read from the record, so the search and the script agree on both. The
// solver's moves can then go to `Script`, which turns them into driver commands one by one.
StandardAssets::SaveData Played(StandardAssets::SaveData save, int levelNumber, bool levelIndexSet,
                                bool allowBuy, int slotCost) {
    // Levels count from 1 and indices from 0, so level 24 is played at index 23; an index the
    // caller set is kept.
    if (!levelIndexSet)
        save.level = levelNumber > 0 ? levelNumber - 1 : 1;
    // The coins are only raised: a save that holds more than the price keeps them.
    if (allowBuy)
        save.coins = std::max(save.coins, slotCost);
    return save;
}

}  // namespace

LevelProof::LevelProof(const GameSettings& settings, const LevelScript& level, int levelNumber, bool allowBuy,
                       StandardAssets::SaveData save, bool levelIndexSet)
    : levelNumber_(levelNumber), allowBuy_(allowBuy) {
    save = Played(save, levelNumber, levelIndexSet, allowBuy, settings.slotCost);
    start_ = BoardModel::FromLevel(level, ModelRulesOf(settings, save), save.coins);
}

SolveResult LevelProof::Solve(std::size_t maxNodes, const SearchBounds& bounds) const {
    SolveOptions options;
    options.bounds = bounds;
    options.allowBuy = allowBuy_;
    options.maxNodes = maxNodes;
    return LevelSolver::Solve(start_, options);
}

std::string LevelProof::Script(const std::vector<ModelMove>& moves, const std::string& fileLabel) const {
    std::ostringstream s;
    if (levelNumber_ > 0) {
        s << "# Level " << levelNumber_ << ": a winning order of taps, found by shelfcrew-level solve\n";
    } else {
        s << "# " << fileLabel << ": a winning order of taps, found by shelfcrew-level solve\n"
          << "# play it with: shelfcrew --headless --level-file '" << fileLabel << "' --script THIS_FILE\n";
    }
    s << "set privacyPolicyAccepted true\n";
    s << "set level " << start_.rules().levelIndex << "\n";
    const bool buys = std::any_of(moves.begin(), moves.end(),
                                  [](const ModelMove& m) { return m.kind == ModelMove::Kind::BuySlot; });
    if (buys || start_.coins() > 0)
        s << "set coins " << start_.coins() << "\n";
    for (const ModelMove& move : moves) {
        if (move.kind == ModelMove::Kind::BuySlot) {
            s << "tap-slot " << static_cast<int>(move.x) << "\n";
        } else {
            s << "tap " << static_cast<int>(move.x) << " " << static_cast<int>(move.y) << "\n";
        }
        // Each tap settles before the next, since the solver's moves were found on settled boards.
        s << "settle\n";
    }
    s << "state\n";
    return s.str();
}

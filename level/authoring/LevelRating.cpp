// Exhaustive exploration with a table of boards already decided, then seeded playouts.
#include "level/authoring/LevelRating.h"

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

class Explorer {
public:
    Explorer(const RatingOptions& options) : options_(options) {}

    /// Whether some line of play from `board` wins; every board met is counted once.
    bool Winnable(const BoardModel& board) {
        if (board.result() != ModelResult::None) return board.result() == ModelResult::Win;
        std::string key = board.Key();
        if (auto it = seen_.find(key); it != seen_.end()) return it->second;
        if (seen_.size() >= options_.maxBoards) {
            complete_ = false;
            return false;
        }
        seen_.emplace(key, false);
        bool win = false;
        for (const ModelMove& move : board.Moves()) {
            if (move.kind == ModelMove::Kind::BuySlot && !options_.allowBuy) continue;
            BoardModel child = board;
            child.Apply(move);
            ++nodes_;
            if (child.result() != ModelResult::None) {
                Count(child);
                win = win || child.result() == ModelResult::Win;
                continue;
            }
            win = Winnable(child) || win;
        }
        seen_[key] = win;
        return win;
    }

    std::size_t boards() const { return seen_.size() + decided_.size(); }
    std::size_t nodes() const { return nodes_; }
    bool complete() const { return complete_; }

private:
    void Count(const BoardModel& board) { decided_.emplace(board.Key(), true); }

    const RatingOptions& options_;
    std::unordered_map<std::string, bool> seen_;
    std::unordered_map<std::string, bool> decided_;
    bool complete_ = true;
    std::size_t nodes_ = 0;
};

std::vector<ModelMove> Taps(const BoardModel& board) {
    std::vector<ModelMove> taps;
    for (const ModelMove& move : board.Moves()) {
        if (move.kind == ModelMove::Kind::Tap) taps.push_back(move);
    }
    return taps;
}

BoardModel Opening(const BoardModel& start, bool allowBuy) {
    BoardModel board = start;
    if (allowBuy) {
        for (const ModelMove& move : board.Moves()) {
            if (move.kind == ModelMove::Kind::BuySlot) {
                board.Apply(move);
                break;
            }
        }
    }
    return board;
}

int StickmanAt(const BoardModel& board, const ModelMove& move) {
    for (int i : board.Grid()) {
        const ModelStickman& m = board.stickmen()[static_cast<std::size_t>(i)];
        if (m.x == move.x && m.y == move.y) return i;
    }
    return -1;
}

template <typename Choose>
double WinShare(const BoardModel& start, const RatingOptions& options, std::mt19937_64& random, Choose choose) {
    if (options.playouts <= 0) return 0;
    int wins = 0;
    for (int n = 0; n < options.playouts; ++n) {
        BoardModel board = Opening(start, options.allowBuy);
        while (board.result() == ModelResult::None) {
            std::vector<ModelMove> taps = Taps(board);
            if (taps.empty()) break;
            board.Apply(choose(board, taps, random));
        }
        if (board.result() == ModelResult::Win) ++wins;
    }
    return static_cast<double>(wins) / options.playouts;
}

}  // namespace

LevelRating RateLevel(const BoardModel& start, const RatingOptions& options) {
    LevelRating rating;
    Explorer explorer(options);
    if (options.exhaustive) rating.winnable = explorer.Winnable(start);
    const BoardModel opening = Opening(start, options.allowBuy);
    for (const ModelMove& move : options.exhaustive ? Taps(opening) : std::vector<ModelMove>{}) {
        BoardModel child = opening;
        child.Apply(move);
        ++rating.firstTaps;
        const bool wins = explorer.Winnable(child);
        if (wins) ++rating.winningFirstTaps;
        rating.firstTapWins.emplace_back(move, wins);
    }
    rating.boards = explorer.boards();
    rating.nodes = explorer.nodes();
    rating.complete = explorer.complete();

    std::mt19937_64 random(options.seed);
    rating.careless = WinShare(start, options, random, [](const BoardModel&, const std::vector<ModelMove>& taps,
                                                            std::mt19937_64& r) { return taps[r() % taps.size()]; });
    rating.greedy = WinShare(start, options, random, [](const BoardModel& board, const std::vector<ModelMove>& taps,
                                                          std::mt19937_64& r) {
        int best = -1;
        std::vector<ModelMove> choices;
        for (const ModelMove& move : taps) {
            const int reach = board.ReachableItems(StickmanAt(board, move));
            if (reach > best) {
                best = reach;
                choices.clear();
            }
            if (reach == best) choices.push_back(move);
        }
        return choices[r() % choices.size()];
    });
    return rating;
}

// Depth-first search for a win, trying first the moves that leave the fewest stickmen waiting.
#include "level/authoring/LevelSolver.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace {

/// Lower is more promising: stickmen waiting in slots, then stickmen still to take.
int Promise(const BoardModel& board) {
    int waiting = 0;
    for (const ModelSlot& slot : board.slots()) {
        if (slot.occupant >= 0) ++waiting;
    }
    return waiting * 64 + static_cast<int>(board.Grid().size());
}

class Search {
public:
    explicit Search(const SolveOptions& options) : options_(options) {}

    bool Win(const BoardModel& board, std::vector<ModelMove>& line) {
        struct Child {
            ModelMove move;
            BoardModel board;
            int promise;
        };
        std::vector<Child> children;
        for (const ModelMove& move : board.Moves()) {
            if (move.kind == ModelMove::Kind::BuySlot && !options_.allowBuy) continue;
            if (nodes_ >= options_.maxNodes) {
                aborted_ = true;
                return false;
            }
            BoardModel child = board;
            child.Apply(move);
            ++nodes_;
            if (child.result() == ModelResult::Win) {
                line.push_back(move);
                return true;
            }
            if (child.result() == ModelResult::Lose) continue;
            const int promise = Promise(child);
            children.push_back({move, std::move(child), promise});
        }
        std::stable_sort(children.begin(), children.end(),
                         [](const Child& l, const Child& r) { return l.promise < r.promise; });
        for (Child& child : children) {
            std::string key = child.board.Key();
            if (dead_.count(key) != 0) continue;
            line.push_back(child.move);
            if (Win(child.board, line)) return true;
            line.pop_back();
            if (aborted_) return false;
            dead_.insert(std::move(key));
        }
        return false;
    }

    std::size_t nodes() const { return nodes_; }
    std::size_t dead() const { return dead_.size(); }
    bool aborted() const { return aborted_; }

private:
    const SolveOptions& options_;
    std::unordered_set<std::string> dead_;
    std::size_t nodes_ = 0;
    bool aborted_ = false;
};

}  // namespace

SolveResult LevelSolver::Solve(const BoardModel& start, const SolveOptions& options) {
    SolveResult result;
    if (start.result() == ModelResult::Win) {
        result.winnable = result.complete = true;
        return result;
    }
    Search search(options);
    std::vector<ModelMove> line;
    result.winnable = start.result() == ModelResult::None && search.Win(start, line);
    result.complete = result.winnable || !search.aborted();
    if (result.winnable) result.moves = std::move(line);
    result.nodes = search.nodes();
    result.deadBoards = search.dead();
    return result;
}

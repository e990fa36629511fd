// Depth-first search for a win, trying first the moves that leave the fewest stickmen waiting.
#include "level/authoring/LevelSolver.h"

#include <algorithm>
#include <new>
#include <span>
#include <vector>

#include "level/authoring/BoardTable.h"

namespace {

/// Lower is more promising: stickmen waiting in slots, then stickmen still to take.
int Promise(const BoardModel& board) {
    int waiting = 0;
    for (const ModelSlot& slot : board.slots()) {
        if (slot.occupant >= 0)
            ++waiting;
    }
    return waiting * 64 + static_cast<int>(board.Grid().size());
}

class Search {
public:
    Search(const SolveOptions& options, const BoardModel& start)
        : options_(options),
          keys_(start),
          dead_(keys_.bytes(), options.bounds.maxBytes),
          clock_(options.bounds.maxSeconds) {}

    bool Win(const BoardModel& board, std::vector<ModelMove>& line) {
        struct Child {
            ModelMove move;
            BoardModel board;
            int promise;
        };
        std::vector<Child> children;
        for (const ModelMove& move : board.Moves()) {
            if (move.kind == ModelMove::Kind::BuySlot && !options_.allowBuy)
                continue;
            if (nodes_ >= options_.maxNodes) {
                aborted_ = true;
                return false;
            }
            clock_.Tick();
            BoardModel child = board;
            child.Apply(move);
            ++nodes_;
            if (child.result() == ModelResult::Win) {
                line.push_back(move);
                return true;
            }
            if (child.result() == ModelResult::Lose)
                continue;
            const int promise = Promise(child);
            children.push_back({move, std::move(child), promise});
        }
        std::stable_sort(children.begin(), children.end(),
                         [](const Child& l, const Child& r) { return l.promise < r.promise; });
        for (Child& child : children) {
            const std::size_t level = line.size();
            keys_.Pack(child.board, level);
            if (dead_.Find(keys_.At(level)) != 0)
                continue;
            line.push_back(child.move);
            depth_ = std::max(depth_, line.size());
            if (Win(child.board, line))
                return true;
            line.pop_back();
            if (aborted_)
                return false;
            if (!dead_.Put(keys_.At(level), 1))
                throw SearchHalted{SearchStop::Memory};
        }
        return false;
    }

    std::size_t nodes() const { return nodes_; }
    std::size_t dead() const { return dead_.size(); }
    bool aborted() const { return aborted_; }
    SearchProgress Progress(SearchStop stop) const {
        return {stop, nodes_, depth_, clock_.Seconds(), dead_.memoryBytes()};
    }

private:
    const SolveOptions& options_;
    KeyLine keys_;
    BoardTable dead_;
    SearchClock clock_;
    std::size_t nodes_ = 0;
    std::size_t depth_ = 0;
    bool aborted_ = false;
};

}  // namespace

SolveResult LevelSolver::Solve(const BoardModel& start, const SolveOptions& options) {
    SolveResult result;
    if (start.result() == ModelResult::Win) {
        result.winnable = result.complete = true;
        return result;
    }
    Search search(options, start);
    std::vector<ModelMove> line;
    SearchStop stop = SearchStop::None;
    try {
        result.winnable = start.result() == ModelResult::None && search.Win(start, line);
    } catch (const SearchHalted& halted) {
        stop = halted.stop;
    } catch (const std::bad_alloc&) {
        stop = SearchStop::Refused;
    }
    result.progress = search.Progress(stop);
    result.complete = result.winnable || (!search.aborted() && stop == SearchStop::None);
    if (result.winnable)
        result.moves = std::move(line);
    result.nodes = search.nodes();
    result.deadBoards = search.dead();
    return result;
}

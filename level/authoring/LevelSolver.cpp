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
        if (slot.occupant >= 0) ++waiting;
    }
    return waiting * 64 + static_cast<int>(board.Grid().size());
}

class Search {
public:
    Search(const SolveOptions& options, const BoardModel& start)
        : options_(options), packer_(start), dead_(packer_.bytes(), options.bounds.maxBytes), clock_(options.bounds.maxSeconds) {}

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
            clock_.Tick();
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
            const std::size_t level = line.size();
            packer_.Pack(child.board, KeyAt(level));
            if (dead_.Find(KeyAt(level)) != 0) continue;
            line.push_back(child.move);
            depth_ = std::max(depth_, line.size());
            if (Win(child.board, line)) return true;
            line.pop_back();
            if (aborted_) return false;
            if (!dead_.Put(KeyAt(level), 1)) throw SearchHalted{SearchStop::Memory};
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
    /// The packed key of the line's board at `level`, in one buffer reused by every board.
    std::span<std::uint8_t> KeyAt(std::size_t level) {
        const std::size_t bytes = packer_.bytes();
        if (keys_.size() < (level + 1) * bytes) keys_.resize((level + 1) * bytes * 2);
        return {keys_.data() + level * bytes, bytes};
    }

    const SolveOptions& options_;
    BoardPacker packer_;
    BoardTable dead_;
    SearchClock clock_;
    std::vector<std::uint8_t> keys_;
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
    if (result.winnable) result.moves = std::move(line);
    result.nodes = search.nodes();
    result.deadBoards = search.dead();
    return result;
}

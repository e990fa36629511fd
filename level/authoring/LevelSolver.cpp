// Depth-first search for a win, trying first the moves that leave the fewest stickmen waiting.
#include "level/authoring/LevelSolver.h"

#include <algorithm>
#include <deque>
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
    const auto grid = std::count_if(board.stickmen().begin(), board.stickmen().end(),
                                    [](const ModelStickman& m) { return m.inGrid; });
    // One waiting stickman outweighs up to 63 in the grid: 1 waiting with 30 in the grid scores 94
    // and is tried before 2 waiting with 10, which scores 138.
    return waiting * 64 + static_cast<int>(grid);
}

// Searches in two passes per board. The first plays the allowed moves, returns at once on a win
// and drops the lost boards; the second descends into the rest in order of promise. A board whose
// whole subtree failed goes into `dead_`, so reaching it again by another order of taps needs no
// second descent.
class Search {
public:
    Search(const SolveOptions& options, const BoardModel& start)
        : options_(options),
          keys_(start),
          dead_(keys_.bytes(), options.bounds.maxBytes),
          clock_(options.bounds.maxSeconds) {}

    // `line` holds the moves that led to `board`, and its length picks the frame. On true it is
    // the full winning line; on false it is back as it came. False is a proof only while
    // `aborted_` is unset. `board` must still be undecided.
    bool Win(const BoardModel& board, std::vector<ModelMove>& line) {
        // Each level of the line keeps its children's boards and moves from board to board.
        Frame& frame = At(line.size());
        board.Moves(frame.moves);
        std::size_t count = 0;
        for (const ModelMove& move : frame.moves) {
            if (move.kind == ModelMove::Kind::BuySlot && !options_.allowBuy)
                continue;
            if (nodes_ >= options_.maxNodes) {
                aborted_ = true;
                return false;
            }
            clock_.Tick();
            // Slots past `count` are left from earlier boards at this depth and are reused. The
            // vector grows only here, before `child` is bound and before any descent, so no
            // reference into it is broken.
            if (frame.children.size() <= count)
                frame.children.emplace_back();
            Child& child = frame.children[count];
            child.board = board;
            child.board.Apply(move);
            ++nodes_;
            if (child.board.result() == ModelResult::Win) {
                line.push_back(move);
                return true;
            }
            if (child.board.result() == ModelResult::Lose)
                continue;
            child.move = move;
            child.promise = Promise(child.board);
            ++count;
        }
        frame.order.resize(count);
        for (std::size_t i = 0; i < count; ++i) frame.order[i] = i;
        // Ties keep the move order: the index breaks them, so no buffer is needed for a stable sort.
        std::sort(frame.order.begin(), frame.order.end(), [&frame](std::size_t l, std::size_t r) {
            const int pl = frame.children[l].promise, pr = frame.children[r].promise;
            return pl != pr ? pl < pr : l < r;
        });
        for (std::size_t i = 0; i < count; ++i) {
            const Child& child = frame.children[frame.order[i]];
            const std::size_t level = line.size();
            // The key stays readable at `level` through the descent, which packs its own keys at
            // higher levels; after the return it is used again to record the board.
            keys_.Pack(child.board, level);
            if (dead_.Find(keys_.At(level)) != 0)
                continue;
            line.push_back(child.move);
            depth_ = std::max(depth_, line.size());
            if (Win(child.board, line))
                return true;
            line.pop_back();
            // Leave before the board is recorded: a search cut short has not shown it to lose, and
            // a wrong entry would hide wins.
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
    struct Child {
        ModelMove move;
        BoardModel board;
        int promise = 0;
    };
    struct Frame {
        std::vector<ModelMove> moves;
        std::vector<Child> children;
        /// The children to try, most promising first.
        std::vector<std::size_t> order;
    };
    /// Frames never move: a deeper level is added while shallower ones are in use.
    Frame& At(std::size_t level) {
        while (frames_.size() <= level) frames_.emplace_back();
        return frames_[level];
    }

    const SolveOptions& options_;
    KeyLine keys_;
    BoardTable dead_;
    SearchClock clock_;
    std::size_t nodes_ = 0;
    std::size_t depth_ = 0;
    bool aborted_ = false;
    std::deque<Frame> frames_;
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
    // A winning line is proof by itself. Without one, the answer holds only if neither the node
    // cap nor a halt cut the search; a start already lost is thus complete.
    result.complete = result.winnable || (!search.aborted() && stop == SearchStop::None);
    // After a halt `line` may hold part of a path, so it is handed over only with a win.
    if (result.winnable)
        result.moves = std::move(line);
    result.nodes = search.nodes();
    result.deadBoards = search.dead();
    return result;
}

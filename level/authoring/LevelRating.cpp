// Exhaustive exploration with a table of boards already decided, then seeded playouts.
#include "level/authoring/LevelRating.h"

#include <algorithm>
#include <deque>
#include <new>
#include <random>
#include <span>
#include <vector>

#include "level/authoring/BoardTable.h"

namespace {

// Table values: a board being explored or found losing, a board that can win, a decided board.
constexpr std::uint8_t kLoses = 1, kWins = 2, kDecided = 3;

// Walks the lines of play depth first and stores each board in the table under its packed key, so
// a board reached by two orders of taps is explored once. An undecided board enters as `kLoses`
// and is raised to `kWins` when one of its moves leads to a win; won and lost boards enter as
// `kDecided` and only add to the count.
class Explorer {
public:
    Explorer(const RatingOptions& options, const BoardModel& start)
        : options_(options),
          keys_(start),
          table_(keys_.bytes(), options.bounds.maxBytes),
          clock_(options.bounds.maxSeconds) {}

    /// Whether some line of play from `board` wins; every board met is counted once.
    bool Winnable(const BoardModel& board, std::size_t level = 0) {
        if (board.result() != ModelResult::None)
            return board.result() == ModelResult::Win;
        depth_ = std::max(depth_, level);
        const std::span<const std::uint8_t> key = keys_.Pack(board, level);
        std::uint8_t* value = nullptr;
        // The cap counts undecided boards only. Past it no undecided board is added: a known one
        // still answers from the table, and an unknown one is taken as not winning and marks the
        // count incomplete.
        if (seen_ < options_.maxBoards) {
            bool inserted = false;
            value = table_.Emplace(key, kLoses, inserted);
            if (value == nullptr)
                throw SearchHalted{SearchStop::Memory};
            if (!inserted)
                return *value == kWins;
        } else {
            if (const std::uint8_t known = table_.Find(key); known != 0)
                return known == kWins;
            complete_ = false;
            return false;
        }
        ++seen_;
        Frame& frame = At(level);
        board.Moves(frame.moves);
        bool win = false;
        for (const ModelMove& move : frame.moves) {
            if (move.kind == ModelMove::Kind::BuySlot && !options_.allowBuy)
                continue;
            clock_.Tick();
            // Each child is played on the next level's board, copied over rather than made anew.
            BoardModel& child = At(level + 1).board;
            child = board;
            child.Apply(move);
            ++nodes_;
            if (child.result() != ModelResult::None) {
                Count(child, level + 1);
                win = win || child.result() == ModelResult::Win;
                continue;
            }
            // The call stands before `|| win` so that it runs even after a win is found; the other
            // way round, the boards behind the remaining moves would go uncounted.
            win = Winnable(child, level + 1) || win;
        }
        // `value` was taken before the deeper calls added their boards, so this write relies on
        // table entries staying where they are.
        if (win)
            *value = kWins;
        return win;
    }

    std::size_t boards() const { return table_.size(); }
    std::size_t nodes() const { return nodes_; }
    bool complete() const { return complete_; }
    SearchProgress Progress(SearchStop stop) const {
        return {stop, nodes_, depth_, clock_.Seconds(), table_.memoryBytes()};
    }

private:
    // Decided boards are stored too, so two lines that end in the same board add one to
    // `boards()`, not two.
    void Count(const BoardModel& board, std::size_t level) {
        bool inserted = false;
        if (table_.Emplace(keys_.Pack(board, level), kDecided, inserted) == nullptr)
            throw SearchHalted{SearchStop::Memory};
    }

    /// A level of the current line: its board (played from the level above) and that board's moves.
    struct Frame {
        BoardModel board;
        std::vector<ModelMove> moves;
    };
    /// Frames never move: a deeper level is added while shallower ones are in use.
    Frame& At(std::size_t level) {
        while (frames_.size() <= level) frames_.emplace_back();
        return frames_[level];
    }

    const RatingOptions& options_;
    KeyLine keys_;
    BoardTable table_;
    SearchClock clock_;
    std::size_t seen_ = 0;
    std::size_t depth_ = 0;
    bool complete_ = true;
    std::size_t nodes_ = 0;
    std::deque<Frame> frames_;
};

std::vector<ModelMove> Taps(const BoardModel& board) {
    std::vector<ModelMove> taps;
    for (const ModelMove& move : board.Moves()) {
        if (move.kind == ModelMove::Kind::Tap)
            taps.push_back(move);
    }
    return taps;
}

BoardModel Opening(const BoardModel& start, bool allowBuy) {
    BoardModel board = start;
    if (allowBuy) {
        for (const ModelMove& move : board.Moves()) {
            if (move.kind == ModelMove::Kind::BuySlot) {
                board.Apply(move);
                // The moves were listed for the board before the purchase, so the loop must not go
                // on with them.
                break;
            }
        }
    }
    return board;
}

// Turns a tap's cell into the stickman's index, which `ReachableItems` takes; -1 when no stickman
// in the grid stands there.
int StickmanAt(const BoardModel& board, const ModelMove& move) {
    for (int i : board.Grid()) {
        const ModelStickman& m = board.stickmen()[static_cast<std::size_t>(i)];
        if (m.x == move.x && m.y == move.y)
            return i;
    }
    return -1;
}

// Plays the level `playouts` times from the opening board, with `choose` picking one tap from a
// non-empty list each turn. A playout that runs out of taps undecided is not a win. 500 wins in
// 2000 playouts give 0.25.
template <typename Choose>
double WinShare(const BoardModel& start, const RatingOptions& options, std::mt19937_64& random,
                Choose choose) {
    // Returning here also keeps the division below from dividing by zero.
    if (options.playouts <= 0)
        return 0;
    int wins = 0;
    for (int n = 0; n < options.playouts; ++n) {
        BoardModel board = Opening(start, options.allowBuy);
        while (board.result() == ModelResult::None) {
            std::vector<ModelMove> taps = Taps(board);
            if (taps.empty())
                break;
            board.Apply(choose(board, taps, random));
        }
        if (board.result() == ModelResult::Win)
            ++wins;
    }
    return static_cast<double>(wins) / options.playouts;
}

}  // namespace

LevelRating RateLevel(const BoardModel& start, const RatingOptions& options) {
    LevelRating rating;
    Explorer explorer(options, start);
    SearchStop stop = SearchStop::None;
    try {
        if (options.exhaustive)
            rating.winnable = explorer.Winnable(start);
        const BoardModel opening = Opening(start, options.allowBuy);
        // When the start is undecided and the count ran in full, these boards were already met
        // from the start, where the purchase was a move as well, so the answers come from the
        // table and no boards are added.
        for (const ModelMove& move : options.exhaustive ? Taps(opening) : std::vector<ModelMove>{}) {
            BoardModel child = opening;
            child.Apply(move);
            ++rating.firstTaps;
            const bool wins = explorer.Winnable(child);
            if (wins)
                ++rating.winningFirstTaps;
            rating.firstTapWins.emplace_back(move, wins);
        }
    } catch (const SearchHalted& halted) {
        // The explorer lives outside the `try`, so what it counted before the halt can still be
        // reported below.
        stop = halted.stop;
    } catch (const std::bad_alloc&) {
        stop = SearchStop::Refused;
    }
    rating.boards = explorer.boards();
    rating.nodes = explorer.nodes();
    rating.complete = explorer.complete() && stop == SearchStop::None;
    rating.progress = explorer.Progress(stop);
    if (stop != SearchStop::None)
        return rating;

    // One generator serves both players in turn, so the greedy share depends on how many draws the
    // careless one made; the same start, seed and options repeat both shares.
    std::mt19937_64 random(options.seed);
    rating.careless = WinShare(start, options, random,
                               [](const BoardModel&, const std::vector<ModelMove>& taps, std::mt19937_64& r) {
                                   return taps[r() % taps.size()];
                               });
    rating.greedy =
        WinShare(start, options, random,
                 [](const BoardModel& board, const std::vector<ModelMove>& taps, std::mt19937_64& r) {
                     // Starting at -1 lets a stickman with a reach of 0 be chosen. Reaches of 2, 4
                     // and 4 leave `choices` with the last two, and the draw picks between them.
                     int best = -1;
                     std::vector<ModelMove> choices;
                     for (const ModelMove& move : taps) {
                         const int reach = board.ReachableItems(StickmanAt(board, move));
                         if (reach > best) {
                             best = reach;
                             choices.clear();
                         }
                         if (reach == best)
                             choices.push_back(move);
                     }
                     return choices[r() % choices.size()];
                 });
    return rating;
}

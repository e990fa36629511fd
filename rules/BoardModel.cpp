// The rules core advanced until nothing is pending. A move runs as a cascade of the events the
// rules name (arrivals, landings, shelves vanishing and moving up, delayed checks), each due in the
// frame and phase in which the game's fixed 60 Hz step completes it (from the timing table), the
// clock jumping from one event to the next; the decisions are the core's rules and plans.
#include "rules/BoardModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "rules/BoardLayout.h"
#include "rules/BoardPlans.h"
#include "rules/BoardReactions.h"
#include "rules/BoardRules.h"
#include "rules/BoardSteps.h"
#include "rules/BoardTiming.h"

namespace {

using BoardTiming::frameSeconds;
using BoardTiming::quota;

// Plays a move by simulating it: an accepted tap queues timed events in a heap, and ModelCascade
// pops them in due order, changing the state and queueing more until none is left. Events of one
// frame are ranked by phase, then order, then sequence, because an earlier one can change what a
// later one finds. The rules, plans and steps called here decide what happens, while the cascade
// supplies the timing and tells an optional sink. BoardModel builds the board from a level, lists
// and applies moves, and packs a position into a key.
enum Phase : std::uint8_t { kInput, kUpdate, kTweens, kCalls };

// What falls due when an event is popped. The kind also decides how a and b are read: a is a
// stickman or a shelf index, and b is a shelf for the hand-over kinds or a packed item for the
// squash and the landing.
enum class EventKind : std::uint8_t {
    StepDone,
    WalkDone,
    TurnDone,
    JumpDone,
    SquashDone,
    Land,
    ShrinkDone,
    ShelfMoveDone,
    DoneMove,
    DoneDelay,
    LastCheck,
    OfferItems,
    TutorialFunction,
    TutB,
    Cfp,
};

struct Event {
    int frame;
    Phase phase;
    // Ranks events of the same frame and phase: the start number for tweens, the item id for
    // landings, the exact due time for delayed calls.
    double order;
    // Breaks the ties that are left by order of creation. Tweens leave it at 0 because their order
    // field already carries a number of their own.
    std::uint64_t sequence;
    EventKind kind;
    std::int16_t a;
    std::int16_t b;
};

// The standard heap functions keep the greatest element in front, so the later event has to
// compare as the smaller one for the earliest to come out first.
struct Later {
    bool operator()(const Event& l, const Event& r) const {
        if (l.frame != r.frame)
            return l.frame > r.frame;
        if (l.phase != r.phase)
            return l.phase > r.phase;
        if (l.order != r.order)
            return l.order > r.order;
        return l.sequence > r.sequence;
    }
};

/// What a cascade keeps between its events. A search applies millions of moves, so one set per
/// thread is reused from move to move rather than built for each.
struct CascadeBuffers {
    /// A binary heap under `Later`: the next event is at the front.
    std::vector<Event> events;
    /// The game's clock at the end of each frame: the same for every move, so it only grows.
    std::vector<double> clock{static_cast<double>(frameSeconds)};
    // Scratch lists that are cleared before each filling but keep their storage. A loop over one
    // of them must not call anything that refills the same list.
    std::vector<BoardPlans::ColumnStep> columnSteps;
    std::vector<BoardPlans::Countdown> countdowns;
    std::vector<BoardPlans::ShelfMove> shelfMoves;
    std::vector<engine::Vector3> path;
    // Set while a cascade holds this set, so that a second one on the same thread does not clear
    // its events.
    bool inUse = false;

    /// `BoardTiming::TweenTicks`, which counts frame by frame, remembered by its exact arguments:
    /// a board's walks, steps and shelf moves take few distinct lengths.
    int TweenTicks(float duration, float delay) {
        // Arguments are compared by their bits, so a hit needs exactly the same floats; 0.0 and
        // -0.0 count as different and merely take separate entries.
        const std::uint32_t d = Bits(duration);
        const std::uint32_t w = Bits(delay);
        // The top 9 bits of the mixed product pick one of 512 cells. Two argument pairs that fall
        // on the same cell overwrite each other, which costs a recount but cannot give a wrong
        // answer, as both arguments are checked first.
        Ticks& cell = ticks[((d * 0x9e3779b1u) ^ (w * 0x85ebca6bu)) >> (32 - kTickBits)];
        if (!cell.known || cell.duration != d || cell.delay != w)
            cell = {d, w, BoardTiming::TweenTicks(duration, delay), true};
        return cell.ticks;
    }

private:
    // The browser build's C++ library has no std::bit_cast.
    static std::uint32_t Bits(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    struct Ticks {
        std::uint32_t duration = 0;
        std::uint32_t delay = 0;
        int ticks = 0;
        // Tells an unused cell from a stored entry for zero duration and zero delay, whose bits
        // are zero as well.
        bool known = false;
    };
    static constexpr int kTickBits = 9;
    std::array<Ticks, 1u << kTickBits> ticks{};
};

/// The thread's buffers, or buffers of its own for a cascade started while another runs.
class BorrowedBuffers {
public:
    BorrowedBuffers() {
        thread_local CascadeBuffers shared;
        if (shared.inUse) {
            own_ = std::make_unique<CascadeBuffers>();
            buffers_ = own_.get();
        } else {
            buffers_ = &shared;
        }
        // Events left by an earlier cascade are dropped here, while the clock and the remembered
        // tick counts stay, since they do not depend on the move.
        buffers_->inUse = true;
        buffers_->events.clear();
    }
    ~BorrowedBuffers() { buffers_->inUse = false; }
    // A copy would clear inUse on its destruction while the first holder is still running.
    BorrowedBuffers(const BorrowedBuffers&) = delete;
    BorrowedBuffers& operator=(const BorrowedBuffers&) = delete;
    CascadeBuffers* operator->() const { return buffers_; }

private:
    std::unique_ptr<CascadeBuffers> own_;
    CascadeBuffers* buffers_ = nullptr;
};

}  // namespace

/// One move's run of events, on the board it changes.
class ModelCascade {
public:
    // Keeps references to the board and its state and changes them in place, so the board must
    // neither move nor be destroyed while the cascade lives.
    explicit ModelCascade(BoardModel& board, BoardEventSink* sink = nullptr)
        : board_(board), b_(board.state_), sink_(sink) {}

    /// The tap rules; true when the tap is accepted.
    bool Click(int s, bool force) {
        // The refusal is judged before anything is changed, so a refused click has touched neither
        // the state nor the queue.
        if (const Refusal why = BoardRules::TapRefusal(b_, s, force); why != Refusal::None) {
            if (sink_ != nullptr) {
                BoardEvent e = AtCell(BoardEventKind::Refused, man(s).x, man(s).y);
                e.why = why;
                Emit(e);
            }
            return false;
        }
        ModelStickman& m = man(s);
        const int slot = BoardRules::GetSlot(b_);
        if (sink_ != nullptr) {
            BoardEvent e = AtCell(BoardEventKind::WalkStarted, m.x, m.y);
            e.slot = static_cast<std::int8_t>(slot);
            Emit(e);
        }
        // Cleared before the reactions run, so whatever they check finds the tapped stickman
        // already off the grid.
        m.inGrid = false;
        // The actions RunTap may call, bound to this tap. Their order is decided by RunTap and not
        // by the order they are written in here.
        struct Steps {
            ModelCascade& c;
            int s;
            int slot;
            bool force;
            void WalkToSlot() { c.MoveToSlot(s, slot); }
            void CloseColumn() { c.MoveBottom(c.man(s).x, c.man(s).y, -1); }
            void CountShelfChains() { c.CheckShelfChains(); }
            void CountIces() { c.CheckIces(); }
            void TakePartner() {
                ModelStickman& m = c.man(s);
                if (m.chain == ChainDirection::NONE)
                    return;
                // Forcing the partner's click ends what would otherwise be endless recursion: with
                // force set, the partner does not click back and goes on to its own chain.
                if (!force && m.partner >= 0)
                    c.Click(m.partner, true);
                BoardSteps::DropChain(c.b_, s);
                c.Emit(AtCell(BoardEventKind::ChainDropped, m.x, m.y));
            }
        };
        BoardReactions::RunTap(Steps{*this, s, slot, force});
        return true;
    }

    /// The end check on a board at rest, as the game runs it when a level starts and after a
    /// refused tap.
    void CheckAtRest() { CheckGameConditions(); }

    // Plays events until the queue is empty. Each event is copied out and removed before it is
    // dispatched, because the handlers push into the same vector. Its frame and phase become the
    // current ones first, since whatever the handler schedules is timed from them.
    void Run() {
        std::vector<Event>& events = buffers_->events;
        while (!events.empty()) {
            std::pop_heap(events.begin(), events.end(), Later{});
            const Event e = events.back();
            events.pop_back();
            frame_ = e.frame;
            phase_ = e.phase;
            Dispatch(e);
        }
    }

private:
    static BoardEvent AtCell(BoardEventKind kind, int x, int y) { return BoardEvents::AtCell(kind, x, y); }
    static BoardEvent InSlot(BoardEventKind kind, int slot) { return BoardEvents::InSlot(kind, slot); }
    BoardEvent AtShelf(BoardEventKind kind, int i) { return AtCell(kind, shelf(i).x, shelf(i).y); }

    // Stamps the frame of the event being handled. Before Run starts that is 0, so the events of
    // the tap itself carry frame 0.
    void Emit(BoardEvent e) {
        if (sink_ == nullptr)
            return;
        e.frame = frame_;
        sink_->Emit(e);
    }

    ModelStickman& man(int s) { return b_.stickmen[static_cast<std::size_t>(s)]; }
    const ModelStickman& man(int s) const { return b_.stickmen[static_cast<std::size_t>(s)]; }
    ModelShelf& shelf(int i) { return b_.shelves[static_cast<std::size_t>(i)]; }
    const ModelRules& rules() const { return board_.rules_; }

    /// The clock table, long enough to hold `frame` and a time of `due`.
    const std::vector<double>& ClockTo(int frame, double due) {
        // Entry i is the time at the end of frame i, built by repeated addition so that the
        // rounding is the same whichever move extends the table. Both conditions are needed:
        // Invoke reads the entry of its frame and then searches for one at or past its due time,
        // which must exist.
        std::vector<double>& clock = buffers_->clock;
        while (static_cast<int>(clock.size()) <= frame || clock.back() < due)
            clock.push_back(clock.back() + static_cast<double>(frameSeconds));
        return clock;
    }

    void Push(const Event& e) {
        buffers_->events.push_back(e);
        std::push_heap(buffers_->events.begin(), buffers_->events.end(), Later{});
    }

    /// Every item of a move flies as long.
    int FlightFrames() {
        // Worked out on first use; a negative value means not yet known.
        if (flightFrames_ < 0)
            flightFrames_ = BoardTiming::FlightFrames(rules().tuning.itemMoveSpeed);
        return flightFrames_;
    }

    void StartTween(float duration, float delay, EventKind kind, int a, int b = -1) {
        // A tween started in the input or update phase still ticks in this frame; one started
        // later begins with the next. With 3 ticks and a start in frame 10, it ends in frame 12
        // when started from an update and in frame 13 when started from a delayed call.
        const int firstTick = phase_ < kTweens ? frame_ : frame_ + 1;
        // Used as the order too, so tweens ending in the same frame complete in the order they
        // were started.
        const std::uint64_t sequence = ++sequence_;
        Push({firstTick + buffers_->TweenTicks(duration, delay) - 1, kTweens, static_cast<double>(sequence),
              0, kind, static_cast<std::int16_t>(a), static_cast<std::int16_t>(b)});
    }

    /// Due on the first frame, from this one's calls on, whose clock has reached the delay.
    void Invoke(float delay, EventKind kind, int a, int b = -1) {
        const double now = ClockTo(frame_, 0)[static_cast<std::size_t>(frame_)];
        // A negative delay counts as zero.
        const double due = now + static_cast<double>(std::max(0.0f, delay));
        // A call made during the calls phase goes to the next frame at the earliest, even with no
        // delay; one made in an earlier phase can still fire in this frame.
        const int first = phase_ == kCalls ? frame_ + 1 : frame_;
        const std::vector<double>& clock = ClockTo(first, due);
        // Finds the first frame whose end reaches the due time. At 60 frames a second, a delay of
        // 0.04 s asked for in frame 0 is due at about 0.0567 s; frame 2 ends at 0.05 and frame 3
        // at 0.0667, so it fires in frame 3.
        const int fire =
            static_cast<int>(std::lower_bound(clock.begin() + first, clock.end(), due) - clock.begin());
        Push({fire, kCalls, due, ++sequence_, kind, static_cast<std::int16_t>(a),
              static_cast<std::int16_t>(b)});
    }

    // Completes what the event stands for. Where a branch runs reactions, it changes the state
    // first, because the reactions decide from the board as they find it and may schedule further
    // events.
    void Dispatch(const Event& e) {
        switch (e.kind) {
            case EventKind::StepDone:
                BoardSteps::EndMotion(b_, e.a);
                React(BoardReactions::settled);
                break;
            case EventKind::WalkDone:
                // A direct walk is followed by a separate turn, and the arrival counts only after
                // it. The walk round the slots arrives as soon as its path ends.
                if (rules().directlyToSlot) {
                    StartTween(BoardTiming::turnSeconds, 0, EventKind::TurnDone, e.a);
                } else {
                    Arrive(e.a);
                }
                break;
            case EventKind::TurnDone:
                Arrive(e.a);
                break;
            case EventKind::JumpDone:
                BoardSteps::EndJump(b_, e.a);
                Emit(InSlot(BoardEventKind::JumpEnded, man(e.a).slot));
                React(BoardReactions::jumped, e.a);
                break;
            case EventKind::SquashDone:
                // Items fly in their own per-frame step, in the order they were created.
                Push({frame_ + FlightFrames(), kUpdate, static_cast<double>(e.b / 2), ++sequence_,
                      EventKind::Land, e.a, e.b});
                break;
            case EventKind::Land:
                Land(e.a, e.b % 2 == 1);
                break;
            case EventKind::ShrinkDone:
                Emit(AtShelf(BoardEventKind::ShelfGone, e.a));
                // The shelves behind take their new cells before the reaction runs, so the checks
                // see the closed-up column and not the gap.
                MoveTop(shelf(e.a).x);
                BoardSteps::ShelfGone(b_);
                React(BoardReactions::settled);
                break;
            case EventKind::ShelfMoveDone: {
                // Read before ShelfArrived can change it, so the event can tell that the shelf
                // came up covered.
                const bool covered = shelf(e.a).hidden;
                if (BoardPlans::ShelfArrived(shelf(e.a), rules().shelfGlass)) {
                    if (sink_ != nullptr) {
                        BoardEvent arrived = AtShelf(BoardEventKind::ShelfArrived, e.a);
                        arrived.hidden = covered;
                        Emit(arrived);
                    }
                    // A shelf that has properly arrived is offered after a delay, and the checks
                    // wait until then; otherwise they run at once.
                    Invoke(BoardTiming::offerDelaySeconds, EventKind::OfferItems, e.a);
                } else {
                    React(BoardReactions::settled);
                }
                break;
            }
            case EventKind::DoneMove:
                DoneMove(e.a);
                break;
            case EventKind::DoneDelay:
                // The event goes out when the vanishing starts; ShelfGone follows when the shrink
                // tween started below has ended.
                Emit(AtShelf(BoardEventKind::ShelfDone, e.a));
                BoardSteps::ShelfVanishing(b_, e.a);
                StartTween(BoardTiming::shelfShrinkSeconds, 0, EventKind::ShrinkDone, e.a);
                break;
            case EventKind::OfferItems:
                BoardSteps::ShelfOffered(b_, e.a);
                React(BoardReactions::offered);
                break;
            case EventKind::LastCheck:
                BoardSteps::ShelfOffered(b_, e.a);
                React(BoardReactions::released);
                break;
            // First of three timed steps of the hand-over, with the stickman in a and the shelf in
            // b. This one only waits, the next reports the hand-over and waits again, and the last
            // lets the stickman leave and the shelf vanish.
            case EventKind::TutorialFunction:
                Invoke(BoardTiming::tutorialPanelSeconds, EventKind::TutB, e.a, e.b);
                break;
            case EventKind::TutB:
                if (sink_ != nullptr) {
                    BoardEvent handOver = AtShelf(BoardEventKind::HandOver, e.b);
                    handOver.slot = man(e.a).slot;
                    Emit(handOver);
                }
                Invoke(BoardTiming::tutorialLastPanelSeconds, EventKind::Cfp, e.a, e.b);
                break;
            case EventKind::Cfp:
                DoneMove(e.a);
                // This already runs in the calls phase, so the zero delay puts the vanishing in
                // the next frame, after the stickman has left.
                ShelfDone(e.b, 0);
                break;
        }
    }

    // --- slots -------------------------------------------------------------------------------

    // --- the grid ------------------------------------------------------------------------------

    void MoveBottom(int column, int row, int before) {
        std::vector<BoardPlans::ColumnStep>& steps = buffers_->columnSteps;
        steps.clear();
        // The plan moves the stickmen in the state at once; the loop below only reports the steps
        // and times them.
        BoardPlans::CloseColumn(b_, column, row, before, steps);
        for (const BoardPlans::ColumnStep& step : steps) {
            const ModelStickman& m = man(step.stickman);
            Emit(AtCell(BoardEventKind::StickmanStepped, m.x, m.y));
            if (step.revealed)
                Emit(AtCell(BoardEventKind::Revealed, m.x, m.y));
            // The row is already the new one, so the step began at y + 1. Going from row 1 to row
            // 0 covers bottomVerticalGap plus 0.5, as rows behind the front stand that much
            // further back; from row 2 to row 1 it is just the gap.
            const engine::Vector3 from = BottomPos(static_cast<float>(m.x), static_cast<float>(m.y + 1));
            const engine::Vector3 to[] = {BottomPos(static_cast<float>(m.x), static_cast<float>(m.y))};
            StartTween(PathSeconds(from, to), 0, EventKind::StepDone, step.stickman);
        }
    }

    void CheckShelfChains() {
        std::vector<BoardPlans::Countdown>& countdowns = buffers_->countdowns;
        countdowns.clear();
        // The plan does the counting in the state and lists what it counted, so it has to run with
        // or without a sink.
        BoardPlans::CountShelfChains(b_, rules().shelfGlass, countdowns);
        for (const BoardPlans::Countdown& c : countdowns) {
            if (sink_ != nullptr) {
                BoardEvent e = AtShelf(BoardEventKind::ChainCounted, c.index);
                e.count = shelf(c.index).chainCount;
                e.flag = c.released;
                e.hidden = shelf(c.index).hidden;
                Emit(e);
            }
            // A shelf whose chain broke open gets a delayed LastCheck, which offers it and runs
            // the checks; the others schedule nothing.
            if (c.released)
                Invoke(BoardTiming::chainReleaseDelaySeconds, EventKind::LastCheck, c.index);
        }
    }

    void CheckIces() {
        buffers_->countdowns.clear();
        BoardPlans::CountIces(b_, buffers_->countdowns);
        for (const BoardPlans::Countdown& c : buffers_->countdowns) {
            // The counting above has already changed the state, and nothing is scheduled for ice,
            // so without a sink there is nothing left to do.
            if (sink_ == nullptr)
                break;
            BoardEvent e = AtCell(BoardEventKind::IceCounted, man(c.index).x, man(c.index).y);
            e.flag = c.released;
            Emit(e);
        }
    }

    // --- walking -------------------------------------------------------------------------------

    engine::Vector3 BottomPos(float x, float y) const {
        // The board is built from the level's first stage alone, hence stage index 0.
        return BoardLayout::BottomPos(rules().tuning, {x, y}, 0, b_.bottomWidth);
    }

    /// Seconds of the walk from the stickman's cell to the slot, as the path tween measures it.
    float WalkSeconds(const ModelStickman& m, int slot) {
        const engine::Vector2 cell{static_cast<float>(m.x), static_cast<float>(m.y)};
        const engine::Vector3 target = BoardLayout::SlotPos(rules().tuning, rules().slotCount, slot);
        BoardLayout::WalkPath(rules().tuning, rules().slotCount, 0, b_.bottomWidth, cell, target,
                              rules().directlyToSlot, buffers_->path);
        // The path has at least one point in either walking mode, which PathSeconds needs because
        // it reads the first one. A path 12 units long at a moveSpeed of 8 takes 1.5 seconds.
        return PathSeconds(BottomPos(cell.x, cell.y), buffers_->path);
    }

    float PathSeconds(engine::Vector3 start, std::span<const engine::Vector3> path) const {
        return BoardLayout::PathSeconds(start, path, rules().tuning.moveSpeed);
    }

    void MoveToSlot(int s, int slot) {
        BoardSteps::StartWalk(b_, s, slot);
        StartTween(WalkSeconds(man(s), slot), 0, EventKind::WalkDone, s);
    }

    void Arrive(int s) {
        // Reported before the reactions, so a sink hears of the arrival ahead of the items taken
        // because of it.
        Emit(InSlot(BoardEventKind::Arrived, man(s).slot));
        BoardSteps::EndWalk(b_, s);
        React(BoardReactions::arrived, s);
    }

    // Runs a list of reactions against this cascade. The stickman matters to Collect alone, which
    // does nothing when the caller passes none and s stays -1.
    void React(std::span<const Reaction> reactions, int s = -1) {
        struct Checks {
            ModelCascade& c;
            int s;
            void PackSlots() { c.OrderSlots(); }
            void Collect() {
                if (s >= 0)
                    c.CheckShelves(s);
            }
            void FeedSlots() { c.CheckSlots(); }
            void Judge() { c.CheckGameConditions(); }
        };
        BoardReactions::Run(reactions, Checks{*this, s});
    }

    void StartJump(int s) {
        Emit(InSlot(BoardEventKind::JumpStarted, man(s).slot));
        StartTween(BoardTiming::jumpSeconds, 0, EventKind::JumpDone, s);
    }

    // --- collecting ----------------------------------------------------------------------------

    void CheckShelves(int s) {
        // The plan settles what this stickman takes and what follows from it. The loop turns its
        // steps into events for the sink and timed events for the queue.
        const BoardPlans::CollectPlan plan = BoardPlans::Collect(b_, s, rules().tuning, rules().levelIndex);
        for (const BoardPlans::CollectStep& step : plan) {
            switch (step.kind) {
                case BoardPlans::CollectStep::Kind::Take:
                    if (sink_ != nullptr) {
                        BoardEvent e = AtShelf(BoardEventKind::ItemTaken, step.shelf);
                        e.slot = man(s).slot;
                        e.flag = step.finishes;
                        Emit(e);
                    }
                    // The item id and the finishing flag share one number so that they fit in b:
                    // item 7 as the finishing one becomes 15, which the squash and landing
                    // handlers split again into 7 and a remainder of 1. The id also ranks landings
                    // that fall in the same frame.
                    StartTween(BoardTiming::squashSeconds, step.delaySeconds, EventKind::SquashDone, s,
                               step.itemId * 2 + (step.finishes ? 1 : 0));
                    break;
                case BoardPlans::CollectStep::Kind::ShelfDone:
                    Invoke(step.delaySeconds, EventKind::DoneDelay, step.shelf);
                    break;
                case BoardPlans::CollectStep::Kind::HandOver:
                    Invoke(BoardTiming::tutorialHandOverSeconds, EventKind::TutorialFunction, s, step.shelf);
                    break;
            }
        }
    }

    /// The landing of the third item taken finishes its stickman.
    void Land(int s, bool finishes) {
        // The landing is recorded and a finished stickman dealt with before the reaction, which
        // works from the resulting board.
        BoardSteps::ItemLanded(b_);
        if (sink_ != nullptr) {
            BoardEvent e = InSlot(BoardEventKind::ItemLanded, man(s).slot);
            e.flag = finishes;
            Emit(e);
        }
        if (finishes)
            Done(s);
        React(BoardReactions::settled);
    }

    void Done(int s) {
        Emit(InSlot(BoardEventKind::Finished, man(s).slot));
        // When the plans hold the finish back, no departure is scheduled here; the last step of
        // the hand-over calls DoneMove itself.
        if (BoardPlans::HoldsFinish(b_, rules().levelIndex))
            return;
        Invoke(rules().tuning.objectDoneDelay, EventKind::DoneMove, s);
    }

    void DoneMove(int s) {
        // Leave takes the stickman off the board and returns the slot to report. It is evaluated
        // even when there is no sink, so it must not be moved behind a test for one.
        Emit(InSlot(BoardEventKind::Left, BoardPlans::Leave(b_, s)));
        React(BoardReactions::left);
    }

    void ShelfDone(int i, float delay) {
        ModelShelf& sh = shelf(i);
        if (sh.done)
            return;
        // Set at once and not when the delay ends, so a second call for the same shelf does not
        // schedule a second vanishing.
        sh.done = true;
        Invoke(delay, EventKind::DoneDelay, i);
    }

    void MoveTop(int column) {
        std::vector<BoardPlans::ShelfMove>& moves = buffers_->shelfMoves;
        moves.clear();
        // The state holds the new rows from here on, which is why the start height below is worked
        // out from y + 1.
        BoardPlans::CloseShelfColumn(b_, column, moves);
        for (const BoardPlans::ShelfMove& move : moves) {
            const ModelShelf& sh = shelf(move.shelf);
            Emit(AtCell(BoardEventKind::ShelfMoved, sh.x, sh.y));
            const engine::Vector3 from{0, static_cast<float>(sh.y + 1) * rules().topVerticalGap, 0};
            const engine::Vector3 to{0, static_cast<float>(sh.y) * rules().topVerticalGap, 0};
            const float distance = (to - from).magnitude();
            // Each shelf moves up by one row. With a topVerticalGap of 2 and a shelfSpeed of 8
            // that takes 0.25 seconds; a speed of zero or less gives a move of no length.
            const float seconds = rules().tuning.shelfSpeed > 0 ? distance / rules().tuning.shelfSpeed : 0.0f;
            // The shelves set off one after another: the move with index 2 waits for two staggers
            // before it starts.
            StartTween(seconds, static_cast<float>(move.index) * BoardTiming::shelfMoveStaggerSeconds,
                       EventKind::ShelfMoveDone, move.shelf);
        }
    }

    void CheckSlots() {
        for (std::int8_t slot : BoardPlans::SlotsToFeed(b_)) {
            const int s = b_.slots[static_cast<std::size_t>(slot)].occupant;
            // A slot with nobody in it has a negative occupant and is passed over.
            if (s >= 0)
                CheckShelves(s);
        }
    }

    void OrderSlots() {
        // The plan has already assigned the new slots, so the start event names the slot being
        // jumped into and the jump itself is only a matter of time.
        for (const BoardPlans::SlotJump& jump : BoardPlans::OrderSlots(b_)) StartJump(jump.stickman);
    }

    // --- the end of the level ------------------------------------------------------------------

    void CheckGameConditions() {
        // The first result stands. Events still queued are played to the end, but later checks in
        // the same cascade cannot turn a win into a loss or report it again.
        if (board_.result_ != ModelResult::None)
            return;
        switch (BoardRules::Judge(b_)) {
            case BoardRules::Verdict::Win:
                board_.result_ = ModelResult::Win;
                Emit({.kind = BoardEventKind::Won});
                break;
            case BoardRules::Verdict::Lose:
                board_.result_ = ModelResult::Lose;
                // The reason for the loss is not stored in the result, so it is worked out only
                // when a sink can receive it.
                if (sink_ != nullptr)
                    Emit({.kind = BoardEventKind::Lost, .loss = BoardRules::LossOf(b_)});
                break;
            // The result stays None here, so Apply still accepts the purchase that would get the
            // board moving again.
            case BoardRules::Verdict::OfferSlot:
                if (sink_ != nullptr)
                    Emit(InSlot(BoardEventKind::SlotOffered, BoardRules::SlotToBuy(b_)));
                break;
            case BoardRules::Verdict::None:
                break;
        }
    }

    BoardModel& board_;
    BoardState& b_;
    BoardEventSink* sink_;
    BorrowedBuffers buffers_;
    int frame_ = 0;
    // A tap acts in the input phase of frame 0, so the tweens it starts directly have their first
    // tick in that same frame.
    Phase phase_ = kInput;
    // Runs through the whole cascade and is shared by tweens, landings and delayed calls.
    std::uint64_t sequence_ = 0;
    int flightFrames_ = -1;
};

// Sets up the slots and coins, then the first stage's shelves and stickmen, ties the chained pairs
// and runs the end check once, so the board may come back already decided. A level without stages
// yields only slots and coins, with no check.
BoardModel BoardModel::FromLevel(const LevelScript& level, const ModelRules& rules, int coins) {
    BoardModel board;
    board.rules_ = rules;
    board.state_.coins = coins;
    for (int i = 0; i < rules.slotCount; ++i) {
        ModelSlot slot;
        // Only the last slot carries a price. Any slot costing less than 1 is open from the start,
        // so with a slotCost of 0 there is nothing to buy.
        slot.cost = i == rules.slotCount - 1 ? rules.tuning.slotCost : 0;
        slot.active = slot.cost < 1;
        board.state_.slots.push_back(slot);
    }
    if (level.stages.empty())
        return board;
    const LevelScript::StageData& stage = level.stages[0];
    board.state_.bottomWidth = stage.bottomWidth;
    board.state_.topWidth = stage.topWidth;
    for (std::size_t i = 0; i < stage.topList.size(); ++i) {
        const ShelfData& data = stage.topList[i];
        ModelShelf sh;
        sh.x = static_cast<std::int8_t>(data.coor.x);
        sh.y = static_cast<std::int8_t>(data.coor.y);
        sh.chained = data.chain;
        sh.hidden = data.hidden;
        // With the glass rule on, uncovered shelves behind the front row start as glass; those in
        // the front row do not.
        sh.glass = rules.shelfGlass && sh.y > 0 && !sh.hidden;
        // Items past the third are ignored. A null entry still takes a place and counts, with the
        // colour NULL_.
        for (std::size_t k = 0; k < data.items.size() && k < 3; ++k) {
            sh.items[k] = data.items[k] != nullptr ? data.items[k]->color : Colors::NULL_;
            // The shelf at index 2 gets ids 6, 7 and 8, so the remainder by 3 gives back an item's
            // original place, which Key() relies on. A byte holds the ids of the first 85 shelves.
            sh.itemIds[k] = static_cast<std::uint8_t>(i * 3 + k);
            ++sh.count;
        }
        board.state_.shelves.push_back(sh);
    }
    std::vector<ClickableData> men = stage.bottomList;
    // Sorts by row, front first, then by column. The resulting position is the index by which
    // slots, partners and events refer to a stickman, so it must not change once the pairs are
    // tied.
    std::stable_sort(men.begin(), men.end(), [](const ClickableData& l, const ClickableData& r) {
        return l.coor.y != r.coor.y ? l.coor.y < r.coor.y : l.coor.x < r.coor.x;
    });
    for (const ClickableData& data : men) {
        ModelStickman m;
        m.x = static_cast<std::int8_t>(data.coor.x);
        m.y = static_cast<std::int8_t>(data.coor.y);
        m.color = data.color;
        m.hidden = data.hidden;
        m.iced = data.ice;
        m.chain = data.chain;
        board.state_.stickmen.push_back(m);
    }
    // Pairs are tied once the whole stage stands, in grid order, as the spawner does.
    std::vector<int> chained;
    for (std::size_t i = 0; i < board.state_.stickmen.size(); ++i) {
        if (board.state_.stickmen[i].chain != ChainDirection::NONE)
            chained.push_back(static_cast<int>(i));
    }
    for (int i : chained) {
        ModelStickman& m = board.state_.stickmen[static_cast<std::size_t>(i)];
        // RIGHT looks for the partner one column up, LEFT one column down, both in the same row.
        const int partnerX = m.chain == ChainDirection::RIGHT ? m.x + 1 : m.x - 1;
        int partner = -1;
        if (m.chain != ChainDirection::NONE) {
            for (std::size_t k = 0; k < board.state_.stickmen.size(); ++k) {
                if (board.state_.stickmen[k].y == m.y && board.state_.stickmen[k].x == partnerX) {
                    partner = static_cast<int>(k);
                    break;
                }
            }
        }
        if (partner < 0) {
            // With nobody on that side the chain is dropped, and the stickman plays as an
            // unchained one.
            m.chain = ChainDirection::NONE;
        } else {
            ModelStickman& p = board.state_.stickmen[static_cast<std::size_t>(partner)];
            // The partner is made to point back, so a pair marked on one side only in the level is
            // tied as well. When both are marked, the second pass just writes the same link again.
            p.chain = m.chain == ChainDirection::RIGHT ? ChainDirection::LEFT : ChainDirection::RIGHT;
            m.partner = static_cast<std::int16_t>(partner);
            p.partner = static_cast<std::int16_t>(i);
        }
    }
    ModelCascade(board).CheckAtRest();
    return board;
}

std::vector<int> BoardModel::Grid() const {
    std::vector<int> grid;
    for (std::size_t i = 0; i < state_.stickmen.size(); ++i) {
        if (state_.stickmen[i].inGrid)
            grid.push_back(static_cast<int>(i));
    }
    return grid;
}

bool BoardModel::CanTap(int x, int y) const {
    if (result_ != ModelResult::None)
        return false;
    // Apply both tests a tap and plays it, so the trial runs on a copy. An accepted tap costs a
    // whole cascade; Moves() asks the refusal rule directly instead.
    BoardModel copy = *this;
    return copy.Apply({ModelMove::Kind::Tap, static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)});
}

std::vector<ModelMove> BoardModel::Moves() const {
    std::vector<ModelMove> moves;
    Moves(moves);
    return moves;
}

void BoardModel::Moves(std::vector<ModelMove>& moves) const {
    moves.clear();
    if (result_ != ModelResult::None)
        return;
    for (std::size_t i = 0; i < state_.stickmen.size(); ++i) {
        const ModelStickman& m = state_.stickmen[i];
        // The same rule that Click applies to an unforced tap, so the taps listed here are the
        // ones Apply would accept on this board.
        if (m.inGrid && BoardRules::TapRefusal(state_, static_cast<int>(i), false) == Refusal::None) {
            moves.push_back({ModelMove::Kind::Tap, m.x, m.y});
        }
    }
    for (std::size_t i = 0; i < state_.slots.size(); ++i) {
        const ModelSlot& slot = state_.slots[i];
        if (!slot.active && BoardRules::BuyRefusal(state_.coins, slot.cost) == Refusal::None) {
            // For a purchase x carries the slot index, and y has no meaning.
            moves.push_back({ModelMove::Kind::BuySlot, static_cast<std::int8_t>(i), 0});
        }
    }
}

// Returns true when the move was made. False does not promise an unchanged board: a refused tap
// still runs the end check, which may set the result. Once there is a result, further moves are
// turned down without an event.
bool BoardModel::Apply(const ModelMove& move, BoardEventSink* sink) {
    if (result_ != ModelResult::None)
        return false;
    if (move.kind == ModelMove::Kind::BuySlot) {
        if (move.x < 0 || move.x >= static_cast<int>(state_.slots.size()))
            return false;
        ModelSlot& slot = state_.slots[static_cast<std::size_t>(move.x)];
        if (slot.active)
            return false;
        if (const Refusal why = BoardRules::BuyRefusal(state_.coins, slot.cost); why != Refusal::None) {
            BoardEvent e = BoardEvents::InSlot(BoardEventKind::Refused, move.x);
            e.why = why;
            // A refused purchase reports the price in count.
            e.count = static_cast<std::int16_t>(slot.cost);
            BoardEvents::Emit(sink, e);
            return false;
        }
        // A purchase takes effect at once, with no cascade and no end check after it.
        BoardSteps::SlotBought(state_, move.x);
        BoardEvents::Emit(sink, BoardEvents::InSlot(BoardEventKind::SlotBought, move.x));
        return true;
    }
    int target = -1;
    for (std::size_t i = 0; i < state_.stickmen.size(); ++i) {
        // The inGrid test is needed because a stickman who has left may still carry the
        // coordinates of a cell that another one now fills.
        if (state_.stickmen[i].inGrid && state_.stickmen[i].x == move.x && state_.stickmen[i].y == move.y) {
            target = static_cast<int>(i);
            break;
        }
    }
    if (target < 0)
        return false;
    ModelCascade cascade(*this, sink);
    if (!cascade.Click(target, false)) {
        cascade.CheckAtRest();
        return false;
    }
    cascade.Run();
    return true;
}

int BoardModel::ReachableItems(int stickman) const {
    const Colors color = state_.stickmen[static_cast<std::size_t>(stickman)].color;
    int count = 0;
    for (const ModelShelf& sh : state_.shelves) {
        // Only standing, unchained shelves in the front row count. The total is capped at quota,
        // and what the stickman has already taken is not subtracted.
        if (!sh.standing || sh.y > 0 || sh.chained)
            continue;
        count += static_cast<int>(std::count(sh.items, sh.items + sh.count, color));
    }
    return std::min(count, quota);
}

// Packs what play can change into a few bytes, so that equal positions get equal keys. Grid
// columns and the colours of waiting stickmen are left out because the index already implies them,
// so keys can be compared only between boards built from the same level and rules.
std::string BoardModel::Key() const {
    std::string key;
    key.reserve(state_.stickmen.size() + state_.shelves.size() * 2 + state_.slots.size() + 4);
    for (const ModelStickman& m : state_.stickmen) {
        if (!m.inGrid) {
            // A single zero byte stands for a stickman off the grid. One still in it starts with
            // its row plus one, which is not zero, so the two forms cannot be confused.
            key.push_back('\0');
            continue;
        }
        // The low five bits hold the row plus one and the ice sits above them: row 2 with 1 ice
        // gives 3 + 32 = 35.
        key.push_back(static_cast<char>(((m.y + 1) & 0x1f) | (m.ice << 5)));
        key.push_back(static_cast<char>((m.hidden ? 1 : 0) | (m.chain != ChainDirection::NONE ? 2 : 0)));
    }
    for (const ModelShelf& sh : state_.shelves) {
        if (!sh.standing) {
            key.push_back('\0');
            continue;
        }
        std::uint8_t mask = 0;
        // Records which of the shelf's original items remain, whatever their present order: ids 6
        // and 8 set bits 0 and 2, a mask of 5.
        for (std::uint8_t k = 0; k < sh.count; ++k)
            mask = static_cast<std::uint8_t>(mask | (1u << (sh.itemIds[k] % 3)));
        key.push_back(static_cast<char>(((sh.y + 1) & 0x1f) | (mask << 5)));
        // The chain count has the two lowest bits to itself, so it must stay below 4 to keep clear
        // of the flags.
        key.push_back(static_cast<char>(sh.chainCount | (sh.chained ? 4 : 0) | (sh.hidden ? 8 : 0) |
                                        (sh.glass ? 16 : 0)));
    }
    for (const ModelSlot& slot : state_.slots) {
        char c = slot.active ? 1 : 0;
        if (slot.occupant >= 0) {
            const ModelStickman& m = state_.stickmen[static_cast<std::size_t>(slot.occupant)];
            // Bit 0 is the open flag, the colour starts at bit 1 and the items taken at bit 5. An
            // open slot whose stickman has colour 3 and 2 items gives 1 + 6 + 64 = 71.
            c = static_cast<char>(c | (static_cast<int>(m.color) << 1) | (m.taken << 5));
        }
        key.push_back(c);
    }
    // Coins enter only as whether they cover the last slot's price, so boards with different sums
    // share a key when both can pay or neither can.
    key.push_back(
        static_cast<char>(!state_.slots.empty() && state_.coins >= state_.slots.back().cost ? 1 : 0));
    key.push_back(static_cast<char>((state_.onceTutorial ? 1 : 0) | (state_.onceTutorialShelfClose ? 2 : 0)));
    key.push_back(static_cast<char>(result_));
    return key;
}

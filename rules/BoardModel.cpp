// The board rules on plain data. A move runs as a cascade of the events the rules name (arrivals,
// landings, shelves vanishing and moving up, delayed checks), ordered by the frames in which the
// game's fixed 60 Hz step would run them, until nothing is left to happen.
#include "rules/BoardModel.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "rules/BoardLayout.h"
#include "rules/BoardTiming.h"

namespace {

using BoardTiming::frameSeconds;
using BoardTiming::quota;

enum Phase : std::uint8_t { kInput, kUpdate, kTweens, kCalls };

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
    double order;
    std::uint64_t sequence;
    EventKind kind;
    std::int16_t a;
    std::int16_t b;
};

struct Later {
    bool operator()(const Event& l, const Event& r) const {
        if (l.frame != r.frame) return l.frame > r.frame;
        if (l.phase != r.phase) return l.phase > r.phase;
        if (l.order != r.order) return l.order > r.order;
        return l.sequence > r.sequence;
    }
};

}  // namespace

/// One move's run of events, on the board it changes.
class ModelCascade {
public:
    explicit ModelCascade(BoardModel& board)
        : b_(board),
          walking_(board.stickmen_.size(), false),
          stepping_(board.stickmen_.size(), false),
          jumping_(board.stickmen_.size(), false),
          slotOf_(board.stickmen_.size(), -1),
          shelfMoving_(board.shelves_.size(), false),
          offerPending_(board.shelves_.size(), false) {
        for (std::size_t i = 0; i < b_.slots_.size(); ++i) {
            if (b_.slots_[i].occupant >= 0) slotOf_[static_cast<std::size_t>(b_.slots_[i].occupant)] = static_cast<int>(i);
        }
        clock_.push_back(static_cast<double>(frameSeconds));
    }

    /// The tap rules; true when the tap is accepted.
    bool Click(int s, bool force) {
        ModelStickman& m = man(s);
        if (!force) {
            const bool chained = m.chain != ChainDirection::NONE;
            if (m.hidden || m.iced) return false;
            if (chained && m.y > 0) return false;
            if (chained && !HasSlotForTwo()) return false;
            if (m.y > 0) return false;
        }
        const int slot = GetSlot();
        if (slot < 0) return false;
        m.inGrid = false;
        MoveToSlot(s, slot);
        MoveBottom(m.x, m.y, -1);
        CheckShelfChains();
        CheckIces();
        if (m.chain != ChainDirection::NONE) {
            if (!force && m.partner >= 0) Click(m.partner, true);
            m.chain = ChainDirection::NONE;
            m.partner = -1;
        }
        return true;
    }

    /// The end check on a board at rest, as the game runs it when a level starts and after a
    /// refused tap.
    void CheckAtRest() { CheckGameConditions(); }

    void Run() {
        while (!events_.empty()) {
            Event e = events_.top();
            events_.pop();
            frame_ = e.frame;
            phase_ = e.phase;
            Dispatch(e);
        }
    }

private:
    ModelStickman& man(int s) { return b_.stickmen_[static_cast<std::size_t>(s)]; }
    const ModelStickman& man(int s) const { return b_.stickmen_[static_cast<std::size_t>(s)]; }
    ModelShelf& shelf(int i) { return b_.shelves_[static_cast<std::size_t>(i)]; }
    const ModelRules& rules() const { return b_.rules_; }

    double Clock(int frame) {
        while (static_cast<int>(clock_.size()) <= frame) clock_.push_back(clock_.back() + static_cast<double>(frameSeconds));
        return clock_[static_cast<std::size_t>(frame)];
    }

    void StartTween(float duration, float delay, EventKind kind, int a, int b = -1) {
        const int firstTick = phase_ < kTweens ? frame_ : frame_ + 1;
        const std::uint64_t sequence = ++sequence_;
        events_.push({firstTick + BoardTiming::TweenTicks(duration, delay) - 1, kTweens, static_cast<double>(sequence), 0, kind,
                      static_cast<std::int16_t>(a), static_cast<std::int16_t>(b)});
    }

    void Invoke(float delay, EventKind kind, int a, int b = -1) {
        const double due = Clock(frame_) + static_cast<double>(std::max(0.0f, delay));
        int fire = phase_ == kCalls ? frame_ + 1 : frame_;
        while (Clock(fire) < due) ++fire;
        events_.push({fire, kCalls, due, ++sequence_, kind, static_cast<std::int16_t>(a), static_cast<std::int16_t>(b)});
    }

    void Dispatch(const Event& e) {
        switch (e.kind) {
            case EventKind::StepDone:
                stepping_[static_cast<std::size_t>(e.a)] = false;
                CheckGameConditions();
                break;
            case EventKind::WalkDone:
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
                jumping_[static_cast<std::size_t>(e.a)] = false;
                CheckShelves(e.a);
                CheckGameConditions();
                break;
            case EventKind::SquashDone:
                // Items fly in their own per-frame step, in the order they were created.
                events_.push({frame_ + BoardTiming::FlightFrames(rules().tuning.itemMoveSpeed), kUpdate, static_cast<double>(e.b / 2),
                              ++sequence_, EventKind::Land, e.a, e.b});
                break;
            case EventKind::Land:
                Land(e.a, e.b % 2 == 1);
                break;
            case EventKind::ShrinkDone:
                MoveTop(shelf(e.a).x);
                --vanishing_;
                CheckGameConditions();
                break;
            case EventKind::ShelfMoveDone: {
                ModelShelf& sh = shelf(e.a);
                shelfMoving_[static_cast<std::size_t>(e.a)] = false;
                if (sh.y <= 0 && !sh.chained) {
                    BreakGlass(sh);
                    sh.hidden = false;
                    offerPending_[static_cast<std::size_t>(e.a)] = true;
                    Invoke(BoardTiming::offerDelaySeconds, EventKind::OfferItems, e.a);
                } else {
                    CheckGameConditions();
                }
                break;
            }
            case EventKind::DoneMove:
                DoneMove(e.a);
                break;
            case EventKind::DoneDelay:
                shelf(e.a).standing = false;
                ++vanishing_;
                StartTween(BoardTiming::shelfShrinkSeconds, 0, EventKind::ShrinkDone, e.a);
                break;
            case EventKind::OfferItems:
                offerPending_[static_cast<std::size_t>(e.a)] = false;
                CheckSlots();
                CheckGameConditions();
                break;
            case EventKind::LastCheck:
                offerPending_[static_cast<std::size_t>(e.a)] = false;
                CheckSlots();
                CheckSlots();
                CheckGameConditions();
                break;
            case EventKind::TutorialFunction:
                Invoke(BoardTiming::tutorialPanelSeconds, EventKind::TutB, e.a, e.b);
                break;
            case EventKind::TutB:
                Invoke(BoardTiming::tutorialLastPanelSeconds, EventKind::Cfp, e.a, e.b);
                break;
            case EventKind::Cfp:
                DoneMove(e.a);
                ShelfDone(e.b, 0);
                break;
        }
    }

    // --- slots -------------------------------------------------------------------------------

    int GetSlot() const {
        for (std::size_t i = 0; i < b_.slots_.size(); ++i) {
            if (b_.slots_[i].active && b_.slots_[i].occupant < 0) return static_cast<int>(i);
        }
        return -1;
    }

    bool HasSlotForTwo() const {
        int free = 0;
        for (const ModelSlot& slot : b_.slots_) {
            if (slot.active && slot.occupant < 0) ++free;
        }
        return free > 1;
    }

    // --- the grid ------------------------------------------------------------------------------

    bool IsFrontEmpty(const ModelStickman& s) const {
        for (const ModelStickman& other : b_.stickmen_) {
            if (other.inGrid && other.x == s.x && other.y == s.y - 1) return false;
        }
        return true;
    }

    void MoveBottom(int column, int row, int before) {
        std::vector<int> snapshot;
        for (std::size_t i = 0; i < b_.stickmen_.size(); ++i) {
            const ModelStickman& s = b_.stickmen_[i];
            if (s.inGrid && s.x == column && s.y >= row) snapshot.push_back(static_cast<int>(i));
        }
        for (int s : snapshot) {
            const ModelStickman& m = man(s);
            if (m.chain != ChainDirection::NONE && m.partner >= 0 && m.partner != before) {
                const ModelStickman& partner = man(m.partner);
                if (!IsFrontEmpty(partner)) return;
                const int px = partner.x, py = partner.y;
                MoveForward(s);
                MoveBottom(px, py, s);
                continue;
            }
            MoveForward(s);
        }
    }

    void MoveForward(int s) {
        ModelStickman& m = man(s);
        const engine::Vector3 from = BottomPos(static_cast<float>(m.x), static_cast<float>(m.y));
        m.y = static_cast<std::int8_t>(m.y - 1);
        if (m.y <= 0) m.hidden = false;
        const engine::Vector3 to = BottomPos(static_cast<float>(m.x), static_cast<float>(m.y));
        stepping_[static_cast<std::size_t>(s)] = true;
        StartTween(PathSeconds(from, {to}), 0, EventKind::StepDone, s);
    }

    void CheckShelfChains() {
        std::vector<int> snapshot;
        for (std::size_t i = 0; i < b_.shelves_.size(); ++i) {
            const ModelShelf& sh = b_.shelves_[i];
            if (sh.standing && sh.y <= 0 && sh.chained) snapshot.push_back(static_cast<int>(i));
        }
        for (int i : snapshot) {
            ModelShelf& sh = shelf(i);
            if (!sh.chained) continue;
            sh.chainCount = static_cast<std::int8_t>(sh.chainCount - 1);
            if (sh.chainCount == 0) {
                if (rules().shelfGlass) BreakGlass(sh);
                sh.chained = false;
                offerPending_[static_cast<std::size_t>(i)] = true;
                Invoke(BoardTiming::chainReleaseDelaySeconds, EventKind::LastCheck, i);
            }
        }
    }

    void CheckIces() {
        std::vector<int> snapshot;
        for (std::size_t i = 0; i < b_.stickmen_.size(); ++i) {
            const ModelStickman& s = b_.stickmen_[i];
            if (s.inGrid && s.iced && s.y <= 0) snapshot.push_back(static_cast<int>(i));
        }
        for (int s : snapshot) {
            ModelStickman& m = man(s);
            if (!m.iced || stepping_[static_cast<std::size_t>(s)] || m.ice <= 0) continue;
            m.ice = static_cast<std::int8_t>(m.ice - 1);
            if (m.ice == 0) m.iced = false;
        }
    }

    void BreakGlass(ModelShelf& sh) const {
        if (!rules().shelfGlass || sh.hidden) return;
        sh.glass = false;
    }

    // --- walking -------------------------------------------------------------------------------

    engine::Vector3 BottomPos(float x, float y) const {
        return BoardLayout::BottomPos(rules().tuning, {x, y}, 0, b_.bottomWidth_);
    }

    /// Seconds of the walk from the stickman's cell to the slot, as the path tween measures it.
    float WalkSeconds(const ModelStickman& m, int slot) const {
        const engine::Vector2 cell{static_cast<float>(m.x), static_cast<float>(m.y)};
        const engine::Vector3 target = BoardLayout::SlotPos(rules().tuning, rules().slotCount, slot);
        return PathSeconds(BottomPos(cell.x, cell.y),
                           BoardLayout::WalkPath(rules().tuning, rules().slotCount, 0, b_.bottomWidth_, cell, target,
                                                 rules().directlyToSlot));
    }

    float PathSeconds(engine::Vector3 start, const std::vector<engine::Vector3>& path) const {
        return BoardLayout::PathSeconds(start, path, rules().tuning.moveSpeed);
    }

    void MoveToSlot(int s, int slot) {
        b_.slots_[static_cast<std::size_t>(slot)].occupant = static_cast<std::int16_t>(s);
        slotOf_[static_cast<std::size_t>(s)] = slot;
        walking_[static_cast<std::size_t>(s)] = true;
        ++walkingCount_;
        StartTween(WalkSeconds(man(s), slot), 0, EventKind::WalkDone, s);
    }

    void Arrive(int s) {
        walking_[static_cast<std::size_t>(s)] = false;
        --walkingCount_;
        OrderSlots();
        CheckShelves(s);
        CheckGameConditions();
    }

    void ChangeSlot(int s, int slot) {
        const int old = slotOf_[static_cast<std::size_t>(s)];
        if (old >= 0) b_.slots_[static_cast<std::size_t>(old)].occupant = -1;
        slotOf_[static_cast<std::size_t>(s)] = slot;
        b_.slots_[static_cast<std::size_t>(slot)].occupant = static_cast<std::int16_t>(s);
        jumping_[static_cast<std::size_t>(s)] = true;
        StartTween(BoardTiming::jumpSeconds, 0, EventKind::JumpDone, s);
    }

    // --- collecting ----------------------------------------------------------------------------

    void CheckShelves(int s) {
        if (walking_[static_cast<std::size_t>(s)]) return;
        ModelStickman& m = man(s);
        std::vector<int> candidates;
        for (std::size_t i = 0; i < b_.shelves_.size(); ++i) {
            const ModelShelf& sh = b_.shelves_[i];
            if (!sh.standing || ShelfMoving(static_cast<int>(i)) || sh.y > 0 || sh.chained) continue;
            if (std::find(sh.items, sh.items + sh.count, m.color) != sh.items + sh.count) {
                candidates.push_back(static_cast<int>(i));
            }
        }
        if (candidates.empty()) return;
        std::stable_sort(candidates.begin(), candidates.end(),
                         [this](int l, int r) { return b_.shelves_[static_cast<std::size_t>(l)].x < b_.shelves_[static_cast<std::size_t>(r)].x; });
        float delay = 0;
        for (int i : candidates) {
            ModelShelf& sh = shelf(i);
            float sum = 0;
            const ModelShelf before = sh;
            for (std::uint8_t k = 0; k < before.count; ++k) {
                if (m.taken > quota - 1) break;
                if (before.items[k] == m.color) {
                    Take(sh, before.itemIds[k]);
                    m.taken = static_cast<std::int8_t>(m.taken + 1);
                    const bool finishes = m.taken > quota - 1;
                    StartTween(BoardTiming::squashSeconds, delay, EventKind::SquashDone, s, before.itemIds[k] * 2 + (finishes ? 1 : 0));
                    ++itemsInFlight_;
                    delay += rules().tuning.itemDelay;
                    sum += rules().tuning.itemDelay;
                }
                if (sh.count == 0) {
                    if (rules().levelIndex != 0 || b_.onceTutorialShelfClose_) {
                        ShelfDone(i, sum + rules().tuning.shelfDelay);
                    } else {
                        b_.onceTutorialShelfClose_ = true;
                        Invoke(BoardTiming::tutorialHandOverSeconds, EventKind::TutorialFunction, s, i);
                    }
                    break;
                }
            }
        }
    }

    static void Take(ModelShelf& sh, std::uint8_t itemId) {
        std::uint8_t k = 0;
        while (sh.itemIds[k] != itemId) ++k;
        for (; k + 1 < sh.count; ++k) {
            sh.items[k] = sh.items[k + 1];
            sh.itemIds[k] = sh.itemIds[k + 1];
        }
        --sh.count;
    }

    bool ShelfMoving(int shelfIndex) const { return shelfMoving_[static_cast<std::size_t>(shelfIndex)]; }

    /// The landing of the third item taken finishes its stickman.
    void Land(int s, bool finishes) {
        --itemsInFlight_;
        if (finishes) Done(s);
        CheckGameConditions();
    }

    void Done(int s) {
        if (rules().levelIndex == 0 && !b_.onceTutorial_) {
            b_.onceTutorial_ = true;
            return;
        }
        Invoke(rules().tuning.objectDoneDelay, EventKind::DoneMove, s);
    }

    void DoneMove(int s) {
        ModelStickman& m = man(s);
        m.inGrid = false;
        const int slot = slotOf_[static_cast<std::size_t>(s)];
        if (slot >= 0 && b_.slots_[static_cast<std::size_t>(slot)].occupant == s) {
            b_.slots_[static_cast<std::size_t>(slot)].occupant = -1;
        }
        slotOf_[static_cast<std::size_t>(s)] = -1;
        OrderSlots();
        CheckGameConditions();
    }

    void ShelfDone(int i, float delay) {
        ModelShelf& sh = shelf(i);
        if (sh.done) return;
        sh.done = true;
        Invoke(delay, EventKind::DoneDelay, i);
    }

    void MoveTop(int column) {
        std::vector<int> snapshot;
        for (std::size_t i = 0; i < b_.shelves_.size(); ++i) {
            if (b_.shelves_[i].standing && b_.shelves_[i].x == column) snapshot.push_back(static_cast<int>(i));
        }
        for (std::size_t k = 0; k < snapshot.size(); ++k) {
            const int i = snapshot[k];
            ModelShelf& sh = shelf(i);
            const engine::Vector3 from{0, static_cast<float>(sh.y) * rules().topVerticalGap, 0};
            sh.y = static_cast<std::int8_t>(sh.y - 1);
            const engine::Vector3 to{0, static_cast<float>(sh.y) * rules().topVerticalGap, 0};
            const float distance = (to - from).magnitude();
            const float seconds = rules().tuning.shelfSpeed > 0 ? distance / rules().tuning.shelfSpeed : 0.0f;
            shelfMoving_[static_cast<std::size_t>(i)] = true;
            StartTween(seconds, static_cast<float>(k) * BoardTiming::shelfMoveStaggerSeconds, EventKind::ShelfMoveDone, i);
        }
    }

    void CheckSlots() {
        std::vector<int> waiting;
        for (std::size_t i = 0; i < b_.slots_.size(); ++i) {
            if (b_.slots_[i].active && b_.slots_[i].occupant >= 0) waiting.push_back(static_cast<int>(i));
        }
        std::stable_sort(waiting.begin(), waiting.end(), [this](int l, int r) {
            return man(b_.slots_[static_cast<std::size_t>(l)].occupant).taken >
                   man(b_.slots_[static_cast<std::size_t>(r)].occupant).taken;
        });
        for (int slot : waiting) {
            const int s = b_.slots_[static_cast<std::size_t>(slot)].occupant;
            if (s < 0) continue;
            if (!walking_[static_cast<std::size_t>(s)]) CheckShelves(s);
        }
    }

    void OrderSlots() {
        std::vector<int> occupied;
        for (std::size_t i = 0; i < b_.slots_.size(); ++i) {
            if (b_.slots_[i].occupant >= 0) occupied.push_back(static_cast<int>(i));
        }
        for (int slot : occupied) {
            if (man(b_.slots_[static_cast<std::size_t>(slot)].occupant).taken > quota - 1) return;
        }
        if (walkingCount_ > 0 || !NoCollect()) return;
        for (std::size_t i = 0; i < occupied.size(); ++i) {
            const int s = b_.slots_[static_cast<std::size_t>(occupied[i])].occupant;
            if (s < 0) continue;
            const ModelSlot& target = b_.slots_[i];
            if (target.occupant < 0 || target.occupant != s) ChangeSlot(s, static_cast<int>(i));
        }
    }

    // --- the end of the level ------------------------------------------------------------------

    bool NoCollect() const {
        for (const ModelSlot& slot : b_.slots_) {
            if (!slot.active || slot.occupant < 0) continue;
            const Colors color = b_.stickmen_[static_cast<std::size_t>(slot.occupant)].color;
            for (const ModelShelf& sh : b_.shelves_) {
                if (sh.standing && sh.y <= 0 && !sh.chained &&
                    std::find(sh.items, sh.items + sh.count, color) != sh.items + sh.count) {
                    return false;
                }
            }
        }
        return true;
    }

    bool SlotEmpty() const {
        for (const ModelSlot& slot : b_.slots_) {
            if (slot.active && slot.occupant >= 0 && b_.stickmen_[static_cast<std::size_t>(slot.occupant)].taken < quota) {
                return false;
            }
        }
        return true;
    }

    bool GridEmpty() const {
        return std::none_of(b_.stickmen_.begin(), b_.stickmen_.end(), [](const ModelStickman& s) { return s.inGrid; });
    }

    /// The board still changes by itself: a grid stickman steps forward, one jumps between slots, a
    /// finished one still stands in its slot, a shelf vanishes, or a standing shelf is done, moving,
    /// emptied and held, or about to offer its items.
    bool BoardSettling() const {
        for (std::size_t i = 0; i < b_.stickmen_.size(); ++i) {
            if (b_.stickmen_[i].inGrid && stepping_[i]) return true;
        }
        if (vanishing_ > 0) return true;
        for (const ModelSlot& slot : b_.slots_) {
            if (slot.occupant < 0) continue;
            if (jumping_[static_cast<std::size_t>(slot.occupant)] || man(slot.occupant).taken > quota - 1) return true;
        }
        for (std::size_t i = 0; i < b_.shelves_.size(); ++i) {
            const ModelShelf& sh = b_.shelves_[i];
            if (sh.standing && (sh.done || shelfMoving_[i] || offerPending_[i] || sh.count == 0)) return true;
        }
        return false;
    }

    /// Nobody in a slot can collect and no front stickman can be taken, the locked slot bought if
    /// the coins allow.
    bool NoMovesLeft() const {
        if (!NoCollect()) return false;
        int free = 0;
        bool canBuy = false;
        for (const ModelSlot& slot : b_.slots_) {
            if (slot.active && slot.occupant < 0) ++free;
            if (!slot.active && slot.cost <= b_.coins_) canBuy = true;
        }
        if (canBuy) ++free;
        for (const ModelStickman& s : b_.stickmen_) {
            if (!s.inGrid || s.y > 0 || s.hidden || s.iced) continue;
            if (free >= (s.chain != ChainDirection::NONE ? 2 : 1)) return false;
        }
        return true;
    }

    void CheckGameConditions() {
        if (b_.result_ != ModelResult::None || walkingCount_ > 0 || itemsInFlight_ > 0) return;
        if (GridEmpty() && SlotEmpty()) {
            b_.result_ = ModelResult::Win;
            return;
        }
        if (BoardSettling() || !NoMovesLeft()) return;
        b_.result_ = ModelResult::Lose;
    }

    BoardModel& b_;
    std::vector<bool> walking_;
    std::vector<bool> stepping_;
    std::vector<bool> jumping_;
    std::vector<int> slotOf_;
    std::vector<bool> shelfMoving_;
    std::vector<bool> offerPending_;
    int vanishing_ = 0;
    int walkingCount_ = 0;
    int itemsInFlight_ = 0;
    int frame_ = 0;
    Phase phase_ = kInput;
    std::uint64_t sequence_ = 0;
    std::vector<double> clock_;
    std::priority_queue<Event, std::vector<Event>, Later> events_;
};

BoardModel BoardModel::FromLevel(const LevelScript& level, const ModelRules& rules, int coins) {
    BoardModel board;
    board.rules_ = rules;
    board.coins_ = coins;
    for (int i = 0; i < rules.slotCount; ++i) {
        ModelSlot slot;
        slot.cost = i == rules.slotCount - 1 ? rules.tuning.slotCost : 0;
        slot.active = slot.cost < 1;
        board.slots_.push_back(slot);
    }
    if (level.stages.empty()) return board;
    const LevelScript::StageData& stage = level.stages[0];
    board.bottomWidth_ = stage.bottomWidth;
    for (std::size_t i = 0; i < stage.topList.size(); ++i) {
        const ShelfData& data = stage.topList[i];
        ModelShelf sh;
        sh.x = static_cast<std::int8_t>(data.coor.x);
        sh.y = static_cast<std::int8_t>(data.coor.y);
        sh.chained = data.chain;
        sh.hidden = data.hidden;
        sh.glass = rules.shelfGlass && sh.y > 0 && !sh.hidden;
        for (std::size_t k = 0; k < data.items.size() && k < 3; ++k) {
            sh.items[k] = data.items[k] != nullptr ? data.items[k]->color : Colors::NULL_;
            sh.itemIds[k] = static_cast<std::uint8_t>(i * 3 + k);
            ++sh.count;
        }
        board.shelves_.push_back(sh);
    }
    std::vector<ClickableData> men = stage.bottomList;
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
        board.stickmen_.push_back(m);
    }
    // Pairs are tied once the whole stage stands, in grid order, as the spawner does.
    std::vector<int> chained;
    for (std::size_t i = 0; i < board.stickmen_.size(); ++i) {
        if (board.stickmen_[i].chain != ChainDirection::NONE) chained.push_back(static_cast<int>(i));
    }
    for (int i : chained) {
        ModelStickman& m = board.stickmen_[static_cast<std::size_t>(i)];
        const int partnerX = m.chain == ChainDirection::RIGHT ? m.x + 1 : m.x - 1;
        int partner = -1;
        if (m.chain != ChainDirection::NONE) {
            for (std::size_t k = 0; k < board.stickmen_.size(); ++k) {
                if (board.stickmen_[k].y == m.y && board.stickmen_[k].x == partnerX) {
                    partner = static_cast<int>(k);
                    break;
                }
            }
        }
        if (partner < 0) {
            m.chain = ChainDirection::NONE;
        } else {
            ModelStickman& p = board.stickmen_[static_cast<std::size_t>(partner)];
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
    for (std::size_t i = 0; i < stickmen_.size(); ++i) {
        if (stickmen_[i].inGrid) grid.push_back(static_cast<int>(i));
    }
    return grid;
}

bool BoardModel::CanTap(int x, int y) const {
    if (result_ != ModelResult::None) return false;
    BoardModel copy = *this;
    return copy.Apply({ModelMove::Kind::Tap, static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)});
}

std::vector<ModelMove> BoardModel::Moves() const {
    std::vector<ModelMove> moves;
    if (result_ != ModelResult::None) return moves;
    int free = 0;
    for (const ModelSlot& slot : slots_) {
        if (slot.active && slot.occupant < 0) ++free;
    }
    for (const ModelStickman& m : stickmen_) {
        if (!m.inGrid || m.y > 0 || m.hidden || m.iced || free == 0) continue;
        if (m.chain != ChainDirection::NONE && free < 2) continue;
        moves.push_back({ModelMove::Kind::Tap, m.x, m.y});
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].active && coins_ >= slots_[i].cost) {
            moves.push_back({ModelMove::Kind::BuySlot, static_cast<std::int8_t>(i), 0});
        }
    }
    return moves;
}

bool BoardModel::Apply(const ModelMove& move) {
    if (result_ != ModelResult::None) return false;
    if (move.kind == ModelMove::Kind::BuySlot) {
        if (move.x < 0 || move.x >= static_cast<int>(slots_.size())) return false;
        ModelSlot& slot = slots_[static_cast<std::size_t>(move.x)];
        if (slot.active || coins_ < slot.cost) return false;
        coins_ -= slot.cost;
        slot.active = true;
        return true;
    }
    int target = -1;
    for (std::size_t i = 0; i < stickmen_.size(); ++i) {
        if (stickmen_[i].inGrid && stickmen_[i].x == move.x && stickmen_[i].y == move.y) {
            target = static_cast<int>(i);
            break;
        }
    }
    if (target < 0) return false;
    ModelCascade cascade(*this);
    if (!cascade.Click(target, false)) {
        cascade.CheckAtRest();
        return false;
    }
    cascade.Run();
    return true;
}

int BoardModel::ReachableItems(int stickman) const {
    const Colors color = stickmen_[static_cast<std::size_t>(stickman)].color;
    int count = 0;
    for (const ModelShelf& sh : shelves_) {
        if (!sh.standing || sh.y > 0 || sh.chained) continue;
        count += static_cast<int>(std::count(sh.items, sh.items + sh.count, color));
    }
    return std::min(count, quota);
}

std::string BoardModel::Key() const {
    std::string key;
    key.reserve(stickmen_.size() + shelves_.size() * 2 + slots_.size() + 4);
    for (const ModelStickman& m : stickmen_) {
        if (!m.inGrid) {
            key.push_back('\0');
            continue;
        }
        key.push_back(static_cast<char>(((m.y + 1) & 0x1f) | (m.ice << 5)));
        key.push_back(static_cast<char>((m.hidden ? 1 : 0) | (m.chain != ChainDirection::NONE ? 2 : 0)));
    }
    for (const ModelShelf& sh : shelves_) {
        if (!sh.standing) {
            key.push_back('\0');
            continue;
        }
        std::uint8_t mask = 0;
        for (std::uint8_t k = 0; k < sh.count; ++k) mask = static_cast<std::uint8_t>(mask | (1u << (sh.itemIds[k] % 3)));
        key.push_back(static_cast<char>(((sh.y + 1) & 0x1f) | (mask << 5)));
        key.push_back(static_cast<char>(sh.chainCount | (sh.chained ? 4 : 0) | (sh.hidden ? 8 : 0) | (sh.glass ? 16 : 0)));
    }
    for (const ModelSlot& slot : slots_) {
        char c = slot.active ? 1 : 0;
        if (slot.occupant >= 0) {
            const ModelStickman& m = stickmen_[static_cast<std::size_t>(slot.occupant)];
            c = static_cast<char>(c | (static_cast<int>(m.color) << 1) | (m.taken << 5));
        }
        key.push_back(c);
    }
    key.push_back(static_cast<char>(!slots_.empty() && coins_ >= slots_.back().cost ? 1 : 0));
    key.push_back(static_cast<char>((onceTutorial_ ? 1 : 0) | (onceTutorialShelfClose_ ? 2 : 0)));
    key.push_back(static_cast<char>(result_));
    return key;
}

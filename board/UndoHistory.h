// Takes back the player's last move: the settled board before each accepted tap or purchase is
// kept, and an undo builds stage 0 again from it. One undo per level is free, the next ones cost
// coins; an undo asked while the board still moves waits until it has settled.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/BoardBuilder.h"
#include "engine/core/Component.h"
#include "rules/Refusal.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class UndoHistory : public engine::Component {
public:
    static engine::SingletonRef<UndoHistory> instance;

    /// The undo button; hidden on the first level, whose guided lesson walks the player through
    /// fixed taps. May be none.
    engine::GameObject* button = nullptr;
    /// The button's price line: "FREE" or the coins the next undo costs. May be none.
    engine::Text* txt_price = nullptr;

    /// Called by a tap or a purchase the board has accepted, before it changes anything: keeps the
    /// board as it stands when it has settled. A move made while the board still moves keeps
    /// nothing, so an undo takes it back together with the move before it.
    static void BeforeMove();
    /// The undo button: takes back the last move (at once, or once the board has settled, holding
    /// taps meanwhile), or shows why not.
    void Undo();
    /// Coins the next undo costs: 0 while the level's free one is unused.
    int NextCost() const;
    /// Moves that can be taken back.
    std::size_t Count() const { return history_.size(); }
    /// An undo waits for the board to settle.
    bool Waiting() const { return waiting_; }
    /// Whether the board has settled: nothing walks, flies, steps, jumps, vanishes or waits to
    /// offer its items, and no lesson holds a finished stickman or an emptied shelf.
    static bool Settled();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The board as it stands, with the looks the rules core's state does not hold.
    static BoardBlueprint TakeBoard();
    void TakeBack();
    void Restore(const BoardBlueprint& board, int cost);
    void Refuse(Refusal why, int cost = 0);
    void ShowPrice();

    std::vector<BoardBlueprint> history_;
    /// The level's start, kept until the first move in case that move is made while it settles.
    std::optional<BoardBlueprint> start_;
    bool moved_ = false;
    bool freeUsed_ = false;
    bool waiting_ = false;
};

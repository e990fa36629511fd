// The boards kept before each move, the undo's price and refusals, and stage 0 built again from
// the board an undo returns to.
#include "board/UndoHistory.h"

#include <algorithm>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/ItemScript.h"
#include "board/LevelSpawnManager.h"
#include "board/SettingsScript.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"
#include "rules/BoardEvents.h"
#include "rules/BoardRules.h"
#include "rules/BoardSteps.h"

using StandardAssets::SA;

// Keeps a stack of board snapshots and rebuilds stage 0 from the newest one when the player
// undoes. BeforeMove must be called before a move changes anything; it stores a snapshot if the
// board is at rest. Undo checks level, history and price, then either restores at once or blocks
// taps and lets Update finish the job when the board has settled. The first undo is free and later
// ones cost coins, and each price is also taken off the older snapshots.
engine::SingletonRef<UndoHistory> UndoHistory::instance;

void UndoHistory::Awake() {
    instance = this;
}

void UndoHistory::OnDestroy() {
    // Only the current holder clears the reference, so destroying an older object does not wipe
    // out a newer one.
    if (instance == this)
        instance = nullptr;
}

// At rest means that a stage exists, no stickman or item is moving, the state is not settling and
// neither tutorial flag is set. The manager is tested first because the later checks read its
// state.
bool UndoHistory::Settled() {
    if (GameManager::instance == nullptr || GameManager::instance->stageDatas.empty())
        return false;
    if (BoardRules::InMotion(ClickableObject::movingObjects.size(), ItemScript::movingItems.size()))
        return false;
    const BoardState& board = GameManager::State();
    return !BoardRules::BoardSettling(board) && !board.onceTutorial && !board.onceTutorialShelfClose;
}

BoardBlueprint UndoHistory::TakeBoard() {
    BoardBlueprint board;
    const GameManager* manager = GameManager::instance.get();
    if (manager == nullptr)
        return board;
    std::vector<int> stickmen, shelves;
    // Standing fills the two lists with indices into the manager's stickmen and shelves. The
    // blueprint's lists follow that order: if stickmen is {2, 5}, heldItems[1] belongs to stickman
    // 5.
    board.state = BoardSteps::Standing(manager->board, stickmen, shelves);
    for (int i : shelves)
        board.shelfEntries.push_back(manager->boardShelves[static_cast<std::size_t>(i)]->buildEntry);
    board.heldItems.resize(stickmen.size());
    for (std::size_t k = 0; k < stickmen.size(); ++k) {
        for (const ItemScript* item : manager->boardStickmen[static_cast<std::size_t>(stickmen[k])]->myItems)
            board.heldItems[k].push_back(static_cast<std::uint8_t>(item->buildId));
    }
    return board;
}

void UndoHistory::BeforeMove() {
    UndoHistory* self = instance.get();
    if (self == nullptr)
        return;
    // A move made while things are still in motion adds no snapshot, so the next undo goes back to
    // the last board at rest and takes back several moves together. The exception is the first
    // move, which can use the board Update kept at the start.
    if (Settled()) {
        self->history_.push_back(TakeBoard());
    } else if (self->history_.empty() && !self->moved_ && self->start_) {
        self->history_.push_back(std::move(*self->start_));
    }
    self->moved_ = true;
    self->start_.reset();
}

int UndoHistory::NextCost() const {
    // The price is 0 until the free undo is used, and also when there is no catalog; a negative
    // setting counts as 0.
    if (!freeUsed_ || SettingsScript::instance == nullptr)
        return 0;
    return std::max(0, SettingsScript::instance->undoCost);
}

void UndoHistory::Undo() {
    if (waiting_)
        return;
    if (!SA::IsGame()) {
        Refuse(Refusal::LevelOver);
        return;
    }
    if (history_.empty()) {
        Refuse(Refusal::NothingToUndo);
        return;
    }
    // Paid from the balance the undo returns to, which holds the price of a slot bought since.
    const int cost = NextCost();
    // For example, with 150 coins in the snapshot, 100 spent on a slot and an undo price of 120,
    // the undo is allowed although only 50 coins are left, and the balance ends at 30.
    if (history_.back().state.coins < cost) {
        Refuse(Refusal::NotEnoughCoins, cost);
        return;
    }
    if (!Settled()) {
        // Taps are blocked while waiting, so no slot can be bought before Update carries out the
        // undo or refuses it.
        waiting_ = true;
        GameManager::canClick = false;
        return;
    }
    TakeBack();
}

void UndoHistory::Update() {
    ShowPrice();
    if (button != nullptr) {
        const bool shown = SA::GetLevel() != 0;
        if (button->activeSelf() != shown)
            button->SetActive(shown);
    }
    // Taken once, at the first moment the board is at rest before any move, for BeforeMove to fall
    // back on.
    if (!moved_ && !start_ && SA::IsGame() && Settled())
        start_ = TakeBoard();
    if (!waiting_)
        return;
    // The level can end during the wait. The undo is then refused without touching the history,
    // and taps are allowed again.
    if (!SA::IsGame()) {
        waiting_ = false;
        GameManager::canClick = true;
        Refuse(Refusal::LevelOver);
    } else if (Settled()) {
        waiting_ = false;
        GameManager::canClick = true;
        TakeBack();
    }
}

void UndoHistory::TakeBack() {
    // The price is read before freeUsed_ is set; the other way round, the first undo would be
    // charged.
    const int cost = NextCost();
    const BoardBlueprint board = std::move(history_.back());
    // The newest snapshot is removed before the loop below, so only older ones are reduced;
    // Restore charges this one itself. With snapshots of 300 and 250 coins and a price of 50, the
    // player gets 200 and the older snapshot drops to 250.
    history_.pop_back();
    freeUsed_ = true;
    // What an undo costs stays paid when a later one goes back further.
    for (BoardBlueprint& kept : history_) kept.state.coins -= cost;
    Restore(board, cost);
    engine::Log::Info(cost == 0 ? std::string("UNDO: free") : "UNDO: " + std::to_string(cost) + " coins");
    ShowPrice();
    GameManager::Emit({.kind = BoardEventKind::Undone, .count = static_cast<std::int16_t>(cost)});
    GameManager::CheckGameConditions();
}

void UndoHistory::Restore(const BoardBlueprint& board, int cost) {
    GameManager* manager = GameManager::instance.get();
    LevelSpawnManager* spawner = LevelSpawnManager::scr.get();
    const LevelScript* level = LevelSpawnManager::currentLevel;
    // Everything the rebuild relies on is checked before the first object is destroyed, so a
    // missing part leaves the scene as it was.
    if (manager == nullptr || spawner == nullptr || level == nullptr || level->stages.empty() ||
        spawner->stageTransforms.empty() || manager->stageDatas.empty())
        return;
    engine::Transform* stage = spawner->stageTransforms[0];
    engine::Transform* bottom = stage->Find("BOTTOM FIELD");
    engine::Transform* top = stage->Find("TOP FIELD");
    if (bottom == nullptr || top == nullptr)
        return;
    // Everything of stage 0 goes, the stickmen and shelves that have left with the rest: the
    // board is built whole from the kept state.
    for (ClickableObject* s : bottom->gameObject().GetComponentsInChildren<ClickableObject>(true)) {
        s->gameObject().SetActive(false);
        engine::Destroy(&s->gameObject());
    }
    for (ShelfObject* shelf : top->gameObject().GetComponentsInChildren<ShelfObject>(true)) {
        shelf->gameObject().SetActive(false);
        engine::Destroy(&shelf->gameObject());
    }
    GameManager::StageData& record = manager->stageDatas[0];
    // These lists still point at the destroyed objects, so they are emptied before the rebuild
    // fills them.
    record.bottomObjects.clear();
    record.topObjects.clear();
    manager->vanishingShelves = 0;
    // The slots are set from the snapshot before the stickmen are built, because BuildStickmen is
    // given those slots.
    BoardBuilder::SetSlots(board.state, manager->slots);
    BoardState kept = board.state;
    kept.coins -= cost;
    manager->Own(std::move(kept));
    const LevelScript::StageData& authored = level->stages[0];
    std::vector<ShelfObject*> shelves = BoardBuilder::BuildShelves(board, authored, 0, top);
    std::vector<ClickableObject*> made;
    std::vector<ClickableObject*> grid =
        BoardBuilder::BuildStickmen(board, authored, 0, bottom, manager->slots, {}, &made);
    // Tie gets the shelves before the list is moved into the stage record; in the reverse order it
    // would receive a moved-from list.
    manager->Tie(std::move(made), shelves);
    record.topObjects = std::move(shelves);
    record.bottomObjects = std::move(grid);
    // New stickmen and items start these afresh.
    ClickableObject::movingObjects.clear();
    ItemScript::movingItems.clear();
    ClickableObject::onceTutorial = board.state.onceTutorial;
    ClickableObject::onceTutorialShelfClose = board.state.onceTutorialShelfClose;
    // The same subtraction as for the kept state, so the saved balance and the board agree.
    SA::SaveData.coins = board.state.coins - cost;
}

void UndoHistory::Refuse(Refusal why, int cost) {
    // Over the middle of the slot row, where the undo acts.
    engine::Vector3 point{0, 0, 0};
    if (GameManager::instance != nullptr && !GameManager::instance->slots.empty()) {
        const auto& slots = GameManager::instance->slots;
        // The midpoint of the first and last slot; with a single slot it is that slot's own
        // position, and with none the point stays at the origin.
        point = (slots.front()->transform().position() + slots.back()->transform().position()) * 0.5f;
    }
    GameManager::Refused({.count = static_cast<std::int16_t>(cost), .why = why}, point);
}

void UndoHistory::ShowPrice() {
    if (txt_price == nullptr)
        return;
    const int cost = NextCost();
    std::string price = cost == 0 ? "FREE" : std::to_string(cost);
    // Update calls this every frame, so the label is written only when its text differs.
    if (txt_price->text != price)
        txt_price->text = std::move(price);
}

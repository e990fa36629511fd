// Board rules: slot choice, column close-up, packing, retries, end of level, the gates, the
// level reports and the camera placement.
#include "board/GameManager.h"

#include <algorithm>
#include <set>

#include "board/ClickableObject.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/device/AnalyticsClient.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayer.h"
#include "framework/SA.h"
#include "level/ItemScript.h"
#include "level/LevelSpawnManager.h"
#include "level/ShelfObject.h"
#include "presentation/FeedbackScript.h"
#include "presentation/CameraFraming.h"
#include "presentation/SoundManager.h"
#include "presentation/TutorialManager.h"

using StandardAssets::SA;

GameManager* GameManager::instance = nullptr;
bool GameManager::canClick = false;
bool GameManager::canPlayHaptic = false;

namespace {
// Past the sound manager's start lock (0.08 s), so that a loss at the start plays its sound.
constexpr float kFirstCheckSeconds = 0.1f;

std::vector<ClickableObject*> noStickmen;
std::vector<ShelfObject*> noShelves;

bool HasItemOfColor(const ShelfObject& shelf, Colors color) {
    return std::any_of(shelf.myItems.begin(), shelf.myItems.end(),
                       [color](const ItemScript* item) { return item->color == color; });
}
}  // namespace

void GameManager::Awake() {
    instance = this;
    slots.clear();
    stageDatas.clear();
}

void GameManager::Start() {
    startListener_ = SA::onStart.Add([this] { GameStart(); });
    endListener_ = SA::onEnd.Add([this](bool win) { GameEnd(win); });
    canClick = true;
}

void GameManager::OnDestroy() {
    SA::onStart.Remove(startListener_);
    SA::onEnd.Remove(endListener_);
    if (instance == this) instance = nullptr;
}

void GameManager::Update() {
    if (canPlayHaptic) return;
    hapticTime += engine::Time::deltaTime();
    if (hapticTime >= 0.1f) {
        canPlayHaptic = true;
        hapticTime = 0;
    }
}

std::vector<ClickableObject*>& GameManager::GetBottomObjects() {
    if (instance == nullptr || instance->stageDatas.empty()) return noStickmen;
    return instance->stageDatas[0].bottomObjects;
}

std::vector<ShelfObject*>& GameManager::GetTopObjects() {
    if (instance == nullptr || instance->stageDatas.empty()) return noShelves;
    return instance->stageDatas[0].topObjects;
}

SlotObject* GameManager::GetSlot() {
    if (instance == nullptr) return nullptr;
    for (SlotObject* slot : instance->slots) {
        if (slot->active && slot->myObj == nullptr) return slot;
    }
    return nullptr;
}

bool GameManager::HasSlotForTwo() {
    if (instance == nullptr) return false;
    int free = 0;
    for (SlotObject* slot : instance->slots) {
        if (slot->active && slot->myObj == nullptr) ++free;
    }
    return free > 1;
}

bool GameManager::IsFrontEmpty(const ClickableObject& s) {
    for (ClickableObject* other : GetBottomObjects()) {
        if (other->myCoor.x == s.myCoor.x && other->myCoor.y == s.myCoor.y - 1) return false;
    }
    return true;
}

void GameManager::MoveBottom(int columnIndex, int rowIndex, ClickableObject* beforeObj) {
    std::vector<ClickableObject*> snapshot;
    for (ClickableObject* s : GetBottomObjects()) {
        if (s->myCoor.x == columnIndex && s->myCoor.y >= rowIndex) snapshot.push_back(s);
    }
    for (ClickableObject* s : snapshot) {
        ClickableObject* partner = s->chainedObj;
        if (s->isChained != ChainDirection::NONE && partner != nullptr && partner != beforeObj) {
            // A chained pair advances only as a whole.
            if (!IsFrontEmpty(*partner)) return;
            engine::Vector2Int partnerCoor = partner->myCoor;
            s->MoveForward();
            MoveBottom(partnerCoor.x, partnerCoor.y, s);
            continue;
        }
        s->MoveForward();
    }
}

void GameManager::MoveTop(int columnIndex) {
    std::vector<ShelfObject*> snapshot;
    for (ShelfObject* shelf : GetTopObjects()) {
        if (shelf->myCoor.x == columnIndex) snapshot.push_back(shelf);
    }
    for (std::size_t i = 0; i < snapshot.size(); ++i) snapshot[i]->MoveForward(static_cast<int>(i));
}

void GameManager::OrderSlots() {
    if (instance == nullptr) return;
    std::vector<SlotObject*> occupied;
    for (SlotObject* slot : instance->slots) {
        if (slot->myObj != nullptr) occupied.push_back(slot);
    }
    for (SlotObject* slot : occupied) {
        if (slot->myObj->myItems.size() > 2) return;
    }
    if (!ClickableObject::movingObjects.empty() || !NoCollect()) return;
    for (std::size_t i = 0; i < occupied.size(); ++i) {
        ClickableObject* s = occupied[i]->myObj;
        if (s == nullptr) continue;
        SlotObject* target = instance->slots[i];
        if (target->myObj == nullptr || target->myObj != s) s->ChangeSlot(target);
    }
}

void GameManager::CheckSlots() {
    if (instance == nullptr) return;
    std::vector<SlotObject*> waiting;
    for (SlotObject* slot : instance->slots) {
        if (slot->active && slot->myObj != nullptr) waiting.push_back(slot);
    }
    std::stable_sort(waiting.begin(), waiting.end(), [](const SlotObject* a, const SlotObject* b) {
        return a->myObj->myItems.size() > b->myObj->myItems.size();
    });
    for (SlotObject* slot : waiting) {
        ClickableObject* s = slot->myObj;
        if (s == nullptr) continue;  // left meanwhile
        if (std::find(ClickableObject::movingObjects.begin(), ClickableObject::movingObjects.end(), s) ==
            ClickableObject::movingObjects.end()) {
            s->CheckShelves();
        }
    }
}

void GameManager::CheckShelfChains() {
    std::vector<ShelfObject*> snapshot;
    for (ShelfObject* shelf : GetTopObjects()) {
        if (shelf->myCoor.y <= 0 && shelf->isChained) snapshot.push_back(shelf);
    }
    for (ShelfObject* shelf : snapshot) shelf->CheckChain();
}

void GameManager::CheckIces() {
    std::vector<ClickableObject*> snapshot;
    for (ClickableObject* s : GetBottomObjects()) {
        if (s->isIced && s->myCoor.y <= 0) snapshot.push_back(s);
    }
    for (ClickableObject* s : snapshot) s->CheckIce();
}

void GameManager::CheckGameConditions() {
    if (!SA::IsGame() || !ClickableObject::movingObjects.empty() || !ItemScript::movingItems.empty()) return;
    bool gridEmpty = GetBottomObjects().empty();
    if (gridEmpty && SlotEmpty()) {
        if (instance != nullptr && instance->ps_win != nullptr) instance->ps_win->Play();
        SA::EndGame(true, 1.0f, false, true);
        return;
    }
    // A shelf about to feed a waiting stickman, or a slot about to be freed, can still save the
    // level; the event that ends the motion checks again.
    if (BoardSettling()) return;
    if (SlotObject* lock = SlotToBuy()) {
        if (TutorialManager::instance != nullptr) TutorialManager::instance->OfferSlot(*lock);
        return;
    }
    if (!NoMovesLeft()) return;
    engine::Log::Info("NO MOVES LEFT!");
    if (FeedbackScript::Instance != nullptr) FeedbackScript::Instance->ShowWarning();
    SA::EndGame(false, 0.5f, false, true);
}

bool GameManager::BoardSettling() {
    for (ClickableObject* s : GetBottomObjects()) {
        if (s->isMoving) return true;
    }
    if (instance != nullptr) {
        if (instance->vanishingShelves > 0) return true;
        for (SlotObject* slot : instance->slots) {
            ClickableObject* s = slot->myObj;
            if (s != nullptr && (s->isJumping || s->myItems.size() > 2)) return true;
        }
    }
    for (ShelfObject* shelf : GetTopObjects()) {
        if (shelf->done || shelf->isMoving || shelf->offerPending || shelf->myItems.empty()) return true;
    }
    return false;
}

namespace {

int FreeSlots() {
    int free = 0;
    for (SlotObject* slot : GameManager::instance->slots) free += slot->active && slot->myObj == nullptr;
    return free;
}

SlotObject* AffordableLockedSlot() {
    for (SlotObject* slot : GameManager::instance->slots) {
        if (!slot->active && slot->cost <= SA::SaveData.coins) return slot;
    }
    return nullptr;
}

// Whether some front stickman could be taken with that many free slots (two for a chained one).
bool CanTakeWith(int free) {
    for (ClickableObject* s : GameManager::GetBottomObjects()) {
        if (s->myCoor.y > 0 || s->isHidden || s->isIced) continue;
        if (free >= (s->isChained != ChainDirection::NONE ? 2 : 1)) return true;
    }
    return false;
}

}  // namespace

bool GameManager::NoMovesLeft() {
    if (instance == nullptr || !NoCollect()) return false;
    return !CanTakeWith(FreeSlots() + (AffordableLockedSlot() != nullptr ? 1 : 0));
}

SlotObject* GameManager::SlotToBuy() {
    if (instance == nullptr || !NoCollect()) return nullptr;
    SlotObject* lock = AffordableLockedSlot();
    int free = FreeSlots();
    return lock != nullptr && !CanTakeWith(free) && CanTakeWith(free + 1) ? lock : nullptr;
}

void GameManager::Refused(Refusal why, engine::Vector3 worldPoint, int cost) {
    if (FeedbackScript::Instance != nullptr) FeedbackScript::Instance->ShowRefusal(why, worldPoint, cost);
    SoundManager::PlaySound(SoundType::refusal, 1, 1, 0);
    engine::Log::Error(RefusalLine(why));
    CheckGameConditions();
}

bool GameManager::SlotEmpty() {
    if (instance == nullptr) return true;
    for (SlotObject* slot : instance->slots) {
        if (slot->active && slot->myObj != nullptr && slot->myObj->myItems.size() < 3) return false;
    }
    return true;
}

bool GameManager::NoCollect() {
    if (instance == nullptr) return true;
    for (SlotObject* slot : instance->slots) {
        if (!slot->active || slot->myObj == nullptr) continue;
        for (ShelfObject* shelf : GetTopObjects()) {
            if (shelf->myCoor.y <= 0 && !shelf->isChained && HasItemOfColor(*shelf, slot->myObj->myColor)) {
                return false;
            }
        }
    }
    return true;
}

bool GameManager::OnlyChain() {
    int chainedFront = 0;
    std::set<int> columns;
    for (ClickableObject* s : GetBottomObjects()) {
        if (s->myCoor.y == 0 && s->isChained != ChainDirection::NONE) ++chainedFront;
        columns.insert(s->myCoor.x);
    }
    // Empty columns (left of the pairs or anywhere) hold nobody who could be taken instead.
    return chainedFront >= static_cast<int>(columns.size());
}

bool GameManager::IsPointerOverUIElement() { return IsOverUIElement(engine::Input::mousePosition()); }

bool GameManager::IsOverUIElement(engine::Vector2 screenPoint) {
    for (const auto& hit : engine::EventSystem::RaycastAll(screenPoint)) {
        if (hit.gameObject != nullptr && hit.gameObject->layer() == engine::kUiLayer) return true;
    }
    return false;
}

void GameManager::GameStart() {
    int n = SA::GetLevelNumber();
    engine::Log::Info("On Game Started: " + std::to_string(n));
    SA::Analytics().GameStarted(n);
    // A board that cannot move from its first frame ends too, once the sounds are ready to be heard.
    engine::Invoke(this, [] { CheckGameConditions(); }, kFirstCheckSeconds);
}

void GameManager::GameEnd(bool win) {
    int n = SA::GetLevelNumber();
    engine::Log::Info("On Game Finished: " + std::to_string(n));
    float score = 0;
    if (const LevelScript* level = LevelSpawnManager::currentLevel; level != nullptr && !level->stages.empty()) {
        score = static_cast<float>(level->stages[0].bottomList.size());
    }
    SA::Analytics().GameFinished(win, score, n);
}

void GameManager::SetCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (cam == nullptr) return;
    // The poses, the view fit and the board's framing are authored with the settings catalog.
    if (auto* framing = cam->gameObject().GetComponent<CameraFraming>()) framing->Place(SA::SaveData.cameraType);
}

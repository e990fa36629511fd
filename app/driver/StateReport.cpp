// Building the state JSON from the board, the panels and what the backend was asked for.
#include "app/driver/StateReport.h"

#include <cmath>

#include "app/driver/GameSession.h"
#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Backend.h"
#include "engine/platform/DeviceJournal.h"
#include "framework/PanelManager.h"
#include "framework/Preferences.h"
#include "framework/SA.h"
#include "level/ItemScript.h"
#include "level/LevelSpawnManager.h"
#include "level/ShelfObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/FeatureManagerScript.h"
#include "presentation/TutorialHand.h"

using nlohmann::ordered_json;
using StandardAssets::SA;

namespace {

// "sounds/collect_2" names the sound type "collect".
std::string SoundTypeOf(const std::string& clip) {
    std::string name = clip;
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto underscore = name.rfind('_'); underscore != std::string::npos) name = name.substr(0, underscore);
    return name;
}

ordered_json Slot(const SlotObject& slot) {
    ordered_json s;
    s["index"] = slot.index;
    s["active"] = slot.active;
    s["cost"] = slot.cost;
    if (slot.myObj == nullptr) {
        s["stickman"] = nullptr;
    } else {
        s["stickman"] = {{"color", std::string(ToString(slot.myObj->myColor))},
                         {"items", slot.myObj->myItems.size()},
                         {"landed", slot.myObj->LandedCount()}};
    }
    return s;
}

ordered_json Stickman(const ClickableObject& c) {
    return {{"x", c.myCoor.x},
            {"y", c.myCoor.y},
            {"color", std::string(ToString(c.myColor))},
            {"hidden", c.isHidden},
            {"iced", c.isIced},
            {"ice", c.iceParts.size()},
            {"chain", std::string(ToString(c.isChained))},
            {"moving", c.isMoving}};
}

ordered_json Shelf(const ShelfObject& shelf) {
    ordered_json items = ordered_json::array();
    for (const ItemScript* item : shelf.myItems) items.push_back(std::string(ToString(item->color)));
    bool glass = shelf.glassObject != nullptr && shelf.glassObject->activeSelf();
    return {{"x", shelf.myCoor.x},     {"y", shelf.myCoor.y},          {"items", items},
            {"chained", shelf.isChained}, {"chainCount", shelf.chainCount}, {"hidden", shelf.isHidden},
            {"glass", glass},          {"moving", shelf.isMoving},     {"done", shelf.done}};
}

// The interface pieces shown beside the panels, by object name.
constexpr std::string_view kOverlays[] = {"pan_feature",      "img_featureIcon",  "img_featureEmoji", "img_tutorialHand",
                                     "img_hand",         "pan_noConnection", "pan_devPanel"};

ordered_json Overlays() {
    constexpr std::size_t kCount = sizeof kOverlays / sizeof kOverlays[0];
    bool seen[kCount] = {};
    // One walk over the objects, each name compared only for what is shown.
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o == nullptr || o->destroyRequested() || !o->activeInHierarchy()) continue;
        const std::string& name = o->name();
        for (std::size_t i = 0; i < kCount; ++i) seen[i] = seen[i] || name == kOverlays[i];
    }
    ordered_json shown = ordered_json::array();
    for (std::size_t i = 0; i < kCount; ++i) {
        if (seen[i]) shown.push_back(kOverlays[i]);
    }
    return shown;
}

ordered_json Feature() {
    FeatureManagerScript* bar = FeatureManagerScript::instance;
    if (bar == nullptr || !bar->gameObject().activeInHierarchy()) return nullptr;
    ordered_json f;
    f["fill"] = bar->fill != nullptr ? std::round(static_cast<double>(bar->fill->fillAmount()) * 1000.0) / 1000.0 : 0.0;
    f["text"] = bar->percentText != nullptr ? bar->percentText->text : "";
    f["unlocked"] = bar->icon != nullptr && bar->icon->gameObject().activeSelf();
    f["icon"] = bar->icon != nullptr ? bar->icon->sprite : "";
    return f;
}

ordered_json Guide() {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o == nullptr || o->destroyRequested() || !o->activeInHierarchy()) continue;
        auto* guide = o->GetComponent<TutorialHand>();
        if (guide == nullptr || !guide->guiding() || guide->target() == nullptr) continue;
        if (guide->hand == nullptr || !guide->hand->activeInHierarchy()) return nullptr;
        return {{"x", guide->target()->myCoor.x}, {"y", guide->target()->myCoor.y}};
    }
    return nullptr;
}

}  // namespace

void StateReport::Begin() {
    logMark_ = engine::Log::Mark();
    if (engine::DeviceJournal* journal = engine::Backend::Current().journal()) {
        journal->recording = true;
        journal->Clear();
    }
}

StateReport::StateReport() {
    // The facade forgets its listeners at each scene change, so each scene gets this one anew.
    sceneListener_ = engine::SceneManager::Get().OnSceneLoaded([this](int) {
        result_ = 0;
        SA::onEnd.Add([this](bool win) { result_ = win ? 1 : 2; });
    });
}

StateReport::~StateReport() { engine::SceneManager::Get().RemoveListener(sceneListener_); }

const char* StateReport::result() const {
    static const char* kNames[] = {"none", "win", "lose"};
    return kNames[result_];
}

ordered_json StateReport::Build(const GameSession& session) {
    ordered_json s;
    s["scene"] = engine::SceneManager::Get().activeScene();
    s["level"] = SA::SaveData.level;
    s["coins"] = SA::SaveData.coins;
    LevelSpawnManager* spawner = LevelSpawnManager::scr;
    s["levelNumber"] = spawner != nullptr ? spawner->levelNumber : 0;
    s["levelName"] = spawner != nullptr ? spawner->levelName : 0;
    s["isGame"] = SA::IsGame();
    s["result"] = result();
    ordered_json panels = ordered_json::array();
    if (auto* manager = StandardAssets::PanelManager::manager) {
        for (auto kind : manager->VisibleKinds()) panels.push_back(std::string(ToString(kind)));
    }
    s["panels"] = panels;
    s["overlays"] = Overlays();
    s["feature"] = Feature();
    s["pointing"] = Guide();
    s["time"] = std::round((engine::Time::time() - session.sceneStartTime()) * 1000.0) / 1000.0;
    s["timeScale"] = engine::Time::timeScale();
    const auto& preferences = StandardAssets::Preferences::Current();
    s["preferences"] = {{"sound", preferences.sound},
                        {"haptics", preferences.haptics},
                        {"colorBlindMode", preferences.colorBlindMode}};

    ordered_json slots = ordered_json::array();
    ordered_json grid = ordered_json::array();
    ordered_json shelves = ordered_json::array();
    if (GameManager::instance != nullptr) {
        for (SlotObject* slot : GameManager::instance->slots) slots.push_back(Slot(*slot));
        for (ClickableObject* c : GameManager::GetBottomObjects()) grid.push_back(Stickman(*c));
        for (ShelfObject* shelf : GameManager::GetTopObjects()) shelves.push_back(Shelf(*shelf));
    }
    s["slots"] = slots;
    s["grid"] = grid;
    s["shelves"] = shelves;
    s["movingStickmen"] = ClickableObject::movingObjects.size();
    s["movingItems"] = ItemScript::movingItems.size();

    ordered_json log = ordered_json::array();
    for (const engine::LogEntry& e : engine::Log::Since(logMark_)) {
        log.push_back({{"level", engine::Log::LevelName(e.level)}, {"text", e.text}});
    }
    s["log"] = log;
    ordered_json sounds = ordered_json::array();
    ordered_json haptics = ordered_json::array();
    ordered_json events = ordered_json::array();
    ordered_json opened = ordered_json::array();
    if (engine::DeviceJournal* journal = engine::Backend::Current().journal()) {
        for (const auto& url : journal->TakeOpenedURLs()) opened.push_back(url);
        for (const auto& sound : journal->TakeSounds()) sounds.push_back(SoundTypeOf(sound.clip));
        for (const auto& haptic : journal->TakeHaptics()) haptics.push_back(haptic.request.label);
        for (const auto& event : journal->TakeEvents()) {
            if (event.value("event", "") == "session_started") continue;
            ordered_json e;
            e["event"] = event.value("event", "");
            for (auto it = event.begin(); it != event.end(); ++it) {
                if (it.key() != "event") e[it.key()] = it.value();
            }
            events.push_back(e);
        }
    }
    s["sounds"] = sounds;
    s["haptics"] = haptics;
    s["events"] = events;
    s["opened"] = opened;
    logMark_ = engine::Log::Mark();
    return s;
}

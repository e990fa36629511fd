// Building the state JSON from the board, the panels and what the backend was asked for.
#include "app/driver/StateReport.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "app/driver/GameSession.h"
#include "board/ClickableObject.h"
#include "board/FeedbackScript.h"
#include "board/GameManager.h"
#include "board/ItemScript.h"
#include "board/LevelSpawnManager.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/audio/AudioListener.h"
#include "engine/backend/Backend.h"
#include "engine/backend/DeviceJournal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "framework/LevelMapPanel.h"
#include "framework/LevelProgress.h"
#include "framework/PanelManager.h"
#include "framework/Preferences.h"
#include "framework/SA.h"
#include "presentation/FeatureManagerScript.h"
#include "presentation/TutorialHand.h"

using nlohmann::ordered_json;
using StandardAssets::SA;

namespace {

// "sounds/collect_2" names the sound type "collect".
std::string SoundTypeOf(const std::string& clip) {
    // Strips the folder, then cuts at the last underscore whatever follows it. "sounds/a_b_3"
    // gives "a_b", "sounds/a" stays "a", and "sounds/a_b" gives "a", so a type of two words needs
    // a numbered clip to keep its second word.
    std::string name = clip;
    if (auto slash = name.rfind('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    if (auto underscore = name.rfind('_'); underscore != std::string::npos)
        name = name.substr(0, underscore);
    return name;
}

// The state is written straight into its line, as nlohmann writes a document without spaces.
class Writer {
public:
    // Keeps a reference and appends to the caller's string, which must outlive the writer.
    explicit Writer(std::string& out) : out_(out) {}

    // Has to be followed by one value, which may be chained on the returned writer or written by a
    // later call. Nothing here checks that a value comes or that keys stay inside an object.
    Writer& Key(std::string_view key) {
        Comma();
        Quoted(key);
        out_ += ':';
        fresh_ = true;  // the value takes no comma
        return *this;
    }
    // The bracket takes a comma as a value does, then the first thing inside takes none.
    // Open('{'), Key("a").Int(1), Key("b").Int(2), Close('}') gives {"a":1,"b":2}.
    void Open(char bracket) {
        Comma();
        out_ += bracket;
        fresh_ = true;
    }
    // The caller passes the matching bracket, as no nesting is kept. Clearing the flag gives the
    // next sibling its comma, even after an empty array.
    void Close(char bracket) {
        out_ += bracket;
        fresh_ = false;
    }
    void String(std::string_view text) {
        Comma();
        Quoted(text);
    }
    void Int(long long value) {
        Comma();
        char digits[24];
        // The longest 64-bit value has 20 characters with its sign, so the buffer cannot run out
        // and the returned pointer marks the end of the digits.
        out_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
    void Bool(bool value) {
        Comma();
        out_ += value ? "true" : "false";
    }
    void Null() {
        Comma();
        out_ += "null";
    }
    void Number(double value) {
        Comma();
        // The library picks the digits: a whole 2 comes out as 2.0, and a value that is not finite
        // as null.
        Dump(ordered_json(value));
    }
    void Json(const ordered_json& value) {
        Comma();
        Dump(value);
    }

private:
    // Using up the flag here is what makes the next sibling take a comma. Each value, key and
    // opening bracket must pass through this once.
    void Comma() {
        if (!fresh_)
            out_ += ',';
        fresh_ = false;
    }
    void Quoted(std::string_view text) {
        bool plain = true;
        // Text of plain printable ASCII is copied as it is. A quote, a backslash, a control
        // character or a byte above 0x7e sends the string to the library, and the test holds
        // whether char is signed or not.
        for (char c : text) plain = plain && c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
        if (!plain)
            return Dump(ordered_json(std::string(text)));  // escapes; bytes not UTF-8 replaced
        out_ += '"';
        out_ += text;
        out_ += '"';
    }
    void Dump(const ordered_json& value) {
        // The -1 keeps the output on one line. The replace handler matters because the default one
        // throws on invalid UTF-8, which would lose the whole report.
        out_ += value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    }

    std::string& out_;
    // True when the next thing written stands first: at the very start, after an opening bracket
    // or after a key.
    bool fresh_ = true;
};

void Slot(Writer& w, const SlotObject& slot) {
    w.Open('{');
    w.Key("index").Int(slot.index);
    w.Key("active").Bool(slot.active);
    w.Key("cost").Int(slot.cost);
    w.Key("stickman");
    // An empty slot keeps its key with a null, so a reader can tell it from a stickman without
    // items.
    if (slot.myObj == nullptr) {
        w.Null();
    } else {
        w.Open('{');
        w.Key("color").String(ToString(slot.myObj->myColor));
        w.Key("items").Int(static_cast<long long>(slot.myObj->myItems.size()));
        w.Key("landed").Int(slot.myObj->LandedCount());
        w.Close('}');
    }
    w.Close('}');
}

void Stickman(Writer& w, const ClickableObject& c) {
    w.Open('{');
    w.Key("x").Int(c.myCoor.x);
    w.Key("y").Int(c.myCoor.y);
    w.Key("color").String(ToString(c.myColor));
    w.Key("hidden").Bool(c.isHidden);
    w.Key("iced").Bool(c.isIced);
    // A count of the ice pieces still listed, while "iced" above is the flag. The two are reported
    // separately and neither is derived from the other.
    w.Key("ice").Int(static_cast<long long>(c.iceParts.size()));
    w.Key("chain").String(ToString(c.isChained));
    w.Key("moving").Bool(c.isMoving);
    w.Close('}');
}

void Shelf(Writer& w, const ShelfObject& shelf) {
    w.Open('{');
    w.Key("x").Int(shelf.myCoor.x);
    w.Key("y").Int(shelf.myCoor.y);
    w.Key("items").Open('[');
    for (const ItemScript* item : shelf.myItems) w.String(ToString(item->color));
    w.Close(']');
    w.Key("chained").Bool(shelf.isChained);
    w.Key("chainCount").Int(shelf.chainCount);
    w.Key("hidden").Bool(shelf.isHidden);
    // A shelf without a glass object reports false, as does one whose glass is switched off.
    w.Key("glass").Bool(shelf.glassObject != nullptr && shelf.glassObject->activeSelf());
    w.Key("moving").Bool(shelf.isMoving);
    w.Key("done").Bool(shelf.done);
    w.Close('}');
}

// The interface pieces shown beside the panels, by object name.
constexpr std::string_view kOverlays[] = {
    "pan_feature",      "img_featureIcon", "img_featureEmoji", "img_tutorialHand", "img_hand",
    "pan_noConnection", "pan_devPanel",    "tut_buySlot",      "img_saveNotice",   "img_notSaved"};

void Overlays(Writer& w) {
    constexpr std::size_t kCount = sizeof kOverlays / sizeof kOverlays[0];
    // Marks by position in kOverlays, so the names come out in that table's order and once each,
    // however many objects share a name and wherever they stand in the world.
    bool seen[kCount] = {};
    // One walk over the objects, each name compared only for what is shown.
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o == nullptr || o->destroyRequested() || !o->activeInHierarchy())
            continue;
        const std::string& name = o->name();
        for (std::size_t i = 0; i < kCount; ++i) seen[i] = seen[i] || name == kOverlays[i];
    }
    w.Open('[');
    for (std::size_t i = 0; i < kCount; ++i) {
        if (seen[i])
            w.String(kOverlays[i]);
    }
    w.Close(']');
}

void Feature(Writer& w) {
    FeatureManagerScript* bar = FeatureManagerScript::instance;
    // Covers both a missing bar and one hidden by itself or a parent. Inside the object, missing
    // parts fall back to zero, empty text or false, so the keys stay the same.
    if (bar == nullptr || !bar->gameObject().activeInHierarchy())
        return w.Null();
    w.Open('{');
    // Rounded to thousandths so that float noise does not reach the report: 0.33333 becomes 0.333.
    w.Key("fill").Number(bar->fill != nullptr
                             ? std::round(static_cast<double>(bar->fill->fillAmount()) * 1000.0) / 1000.0
                             : 0.0);
    w.Key("text").String(bar->percentText != nullptr ? bar->percentText->text : "");
    w.Key("unlocked").Bool(bar->icon != nullptr && bar->icon->gameObject().activeSelf());
    w.Key("icon").String(bar->icon != nullptr ? bar->icon->sprite : "");
    w.Close('}');
}

void Map(Writer& w, const StandardAssets::LevelMapPanel& map) {
    w.Open('{');
    w.Key("reached").Int(StandardAssets::LevelMapPanel::Reached());
    // Whole units are enough here, so 120.4 is written as 120.0. A map without a scroll view
    // reports 0 for both numbers.
    w.Key("scroll").Number(std::round(map.scroll != nullptr ? map.scroll->scrollPosition() : 0.0f));
    w.Key("maxScroll").Number(std::round(map.scroll != nullptr ? map.scroll->maxScroll() : 0.0f));
    w.Key("levels").Open('[');
    for (const StandardAssets::LevelMapPanel::Shown& shown : map.ShownLevels()) {
        w.Open('{');
        w.Key("level").Int(shown.level);
        w.Key("won").Bool(shown.won);
        w.Key("current").Bool(shown.current);
        w.Key("button").String(shown.button);
        w.Close('}');
    }
    w.Close(']');
    w.Close('}');
}

/// The level map when it is open: found in the scene, so that no static pointer can outlive it.
const StandardAssets::LevelMapPanel* OpenMap() {
    // Takes the first active map in the world's order. Objects already asked to be destroyed are
    // passed over, since they stay listed for a while.
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o == nullptr || o->destroyRequested() || !o->activeInHierarchy())
            continue;
        if (auto* map = o->GetComponent<StandardAssets::LevelMapPanel>())
            return map;
    }
    return nullptr;
}

// Writes where the tutorial hand points: a slot index, a stickman's cell, or null. A guide with no
// target is passed over and the walk goes on, but the first guide with a target settles the
// answer.
void Guide(Writer& w) {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o == nullptr || o->destroyRequested() || !o->activeInHierarchy())
            continue;
        auto* guide = o->GetComponent<TutorialHand>();
        if (guide == nullptr)
            continue;
        // A slot target wins over a stickman and counts even when guiding() is false.
        bool atSlot = guide->slotTarget() != nullptr;
        if (!atSlot && (!guide->guiding() || guide->target() == nullptr))
            continue;
        // A target whose hand is missing or not shown points at nothing on the screen, so the
        // search ends with null.
        if (guide->hand == nullptr || !guide->hand->activeInHierarchy())
            return w.Null();
        w.Open('{');
        if (atSlot) {
            w.Key("slot").Int(guide->slotTarget()->index);
        } else {
            w.Key("x").Int(guide->target()->myCoor.x);
            w.Key("y").Int(guide->target()->myCoor.y);
        }
        w.Close('}');
        return;
    }
    w.Null();
}

}  // namespace

void StateReport::Begin() {
    // Sets the starting point, so the first Line leaves out what was logged before this call.
    logMark_ = engine::Log::Mark();
    if (engine::DeviceJournal* journal = engine::Backend::Current().journal()) {
        // Clearing drops what the journal gathered earlier. A backend without a journal is
        // accepted, and Line then writes empty arrays for sounds, haptics, events and addresses.
        journal->recording = true;
        journal->Clear();
    }
}

StateReport::StateReport() {
    // The facade forgets its listeners at each scene change, so each scene gets this one anew.
    sceneListener_ = engine::SceneManager::Get().OnSceneLoaded([this](int) {
        // Forgets the last level's outcome, so a win is reported until the next scene load and no
        // longer.
        result_ = 0;
        SA::onEnd.Add([this](bool win) { result_ = win ? 1 : 2; });
    });
}

StateReport::~StateReport() {
    // The listener captures this and would otherwise be called on a dead object at the next scene
    // load.
    engine::SceneManager::Get().RemoveListener(sceneListener_);
}

const char* StateReport::result() const {
    // Indexed by result_, so the order must match the values stored by the onEnd handler: 0 none,
    // 1 win, 2 lose.
    static const char* kNames[] = {"none", "win", "lose"};
    return kNames[result_];
}

// Writes one JSON object and moves the log mark on, so a call is not a plain read: a second one
// straight after it does not repeat the log entries.
std::string StateReport::Line(const GameSession& session, const nlohmann::ordered_json* alert) {
    std::string line;
    // Room to begin with, to spare repeated growth. A longer line still fits, as the string grows
    // when needed.
    line.reserve(2048);
    Writer w(line);
    w.Open('{');
    w.Key("scene").Int(engine::SceneManager::Get().activeScene());
    w.Key("level").Int(SA::SaveData.level);
    w.Key("coins").Int(SA::SaveData.coins);
    LevelSpawnManager* spawner = LevelSpawnManager::scr;
    // Zero stands for having no spawner.
    w.Key("levelNumber").Int(spawner != nullptr ? spawner->levelNumber : 0);
    w.Key("levelName").Int(spawner != nullptr ? spawner->levelName : 0);
    w.Key("isGame").Bool(SA::IsGame());
    w.Key("result").String(result());
    w.Key("panels").Open('[');
    if (StandardAssets::PanelManager* manager = StandardAssets::PanelManager::manager) {
        for (auto kind : manager->VisibleKinds()) w.String(ToString(kind));
    }
    w.Close(']');
    // Only while they are in play, so that every other line reads as it always has.
    if (std::optional<std::int32_t> replay = StandardAssets::LevelProgress::Replaying()) {
        // The stored level counts from 0 and the report from 1, so 4 is written as 5. Widening
        // before the addition keeps the largest 32-bit value from overflowing.
        w.Key("replaying").Int(static_cast<long long>(*replay) + 1);
    }
    if (const StandardAssets::LevelMapPanel* map = OpenMap()) {
        w.Key("map");
        Map(w, *map);
    }
    w.Key("overlays");
    Overlays(w);
    w.Key("feature");
    Feature(w);
    w.Key("pointing");
    Guide(w);
    w.Key("refusal");
    // A missing script and an empty refusal both end up as null.
    if (std::string shown =
            FeedbackScript::Instance != nullptr ? FeedbackScript::Instance->ShownRefusal() : "";
        !shown.empty()) {
        w.String(shown);
    } else {
        w.Null();
    }
    // Counted from the latest load of the game scene and rounded to milliseconds, so 1.23456 is
    // written as 1.235. Before any such load the start is 0, and this is the plain game time.
    w.Key("time").Number(std::round((engine::Time::time() - session.sceneStartTime()) * 1000.0) / 1000.0);
    w.Key("timeScale").Number(engine::Time::timeScale());
    const auto& preferences = StandardAssets::Preferences::Current();
    w.Key("preferences").Open('{');
    w.Key("sound").Bool(preferences.sound);
    w.Key("haptics").Bool(preferences.haptics);
    w.Key("colorBlindMode").Bool(preferences.colorBlindMode);
    w.Close('}');
    // Only while music plays, so that runs with it switched off report as they always did.
    if (const engine::DeviceJournal* j = engine::Backend::Current().journal();
        j != nullptr && !j->music().clip.empty()) {
        std::string clip = j->music().clip;
        if (clip.starts_with("sounds/"))
            clip.erase(0, 7);
        // The "sounds/" prefix of seven characters is already gone, but unlike the effects below
        // the loop keeps any suffix: "sounds/a_1" is "a_1" here and "a" there.
        w.Key("music").Open('{');
        w.Key("loop").String(clip);
        w.Key("gain").Number(std::round(j->music().volume * 1000.0) / 1000.0);
        // Music is silent if either its own pause or the listener's is set, so both are joined in
        // one flag.
        w.Key("paused").Bool(j->music().paused || engine::AudioListener::pause());
        w.Close('}');
    }

    w.Key("slots").Open('[');
    // The arrays are opened outside these checks, so without a board the line still carries the
    // three keys, each with an empty array.
    if (GameManager::instance != nullptr) {
        for (SlotObject* slot : GameManager::instance->slots) Slot(w, *slot);
    }
    w.Close(']');
    w.Key("grid").Open('[');
    if (GameManager::instance != nullptr) {
        for (ClickableObject* c : GameManager::GetBottomObjects()) Stickman(w, *c);
    }
    w.Close(']');
    w.Key("shelves").Open('[');
    if (GameManager::instance != nullptr) {
        for (ShelfObject* shelf : GameManager::GetTopObjects()) Shelf(w, *shelf);
    }
    w.Close(']');
    w.Key("movingStickmen").Int(static_cast<long long>(ClickableObject::movingObjects.size()));
    w.Key("movingItems").Int(static_cast<long long>(ItemScript::movingItems.size()));

    w.Key("log").Open('[');
    // Covers what was logged since Begin or the previous Line.
    for (const engine::LogEntry& e : engine::Log::Since(logMark_)) {
        w.Open('{');
        w.Key("level").String(engine::Log::LevelName(e.level));
        w.Key("text").String(e.text);
        w.Close('}');
    }
    w.Close(']');
    engine::DeviceJournal* journal = engine::Backend::Current().journal();
    // The journal is read in this order: the addresses, the sounds, the haptics, the events.
    std::vector<std::string> opened;
    if (journal != nullptr)
        opened = journal->TakeOpenedURLs();
    w.Key("sounds").Open('[');
    if (journal != nullptr) {
        for (const auto& sound : journal->TakeSounds()) w.String(SoundTypeOf(sound.clip));
    }
    w.Close(']');
    w.Key("haptics").Open('[');
    if (journal != nullptr) {
        for (const auto& haptic : journal->TakeHaptics()) w.String(haptic.request.label);
    }
    w.Close(']');
    w.Key("events").Open('[');
    if (journal != nullptr) {
        for (const auto& event : journal->TakeEvents()) {
            // Left out of the report altogether, though it has been taken from the journal with
            // the rest.
            if (event.value("event", "") == "session_started")
                continue;
            ordered_json e;
            // Placed first because ordered_json keeps insertion order; the loop then copies the
            // other fields as they come. {"n":3,"event":"x"} becomes {"event":"x","n":3}, and an
            // event without a name gets an empty one.
            e["event"] = event.value("event", "");
            for (auto it = event.begin(); it != event.end(); ++it) {
                if (it.key() != "event")
                    e[it.key()] = it.value();
            }
            w.Json(e);
        }
    }
    w.Close(']');
    w.Key("opened").Open('[');
    for (const std::string& url : opened) w.String(url);
    w.Close(']');
    // Without an alert the key is absent, not null.
    if (alert != nullptr)
        w.Key("alert").Json(*alert);
    w.Close('}');
    // Moved on only after the entries are written; doing it earlier would leave the log array
    // empty.
    logMark_ = engine::Log::Mark();
    return line;
}

// Parsing and running driver commands.
#include "app/driver/Driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/SlotObject.h"
#include "engine/core/FloatText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/QuotedText.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/Preferences.h"
#include "framework/SA.h"

using StandardAssets::SA;

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool ParseInt(const std::string& text, int* out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseKey(const std::string& name, int* key) {
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) {
        *key = name[0];
        return true;
    }
    static const std::pair<const char*, int> kNamed[] = {
        {"return", engine::KeyReturn}, {"backspace", engine::KeyBackspace}, {"escape", engine::KeyEscape},
        {"space", engine::KeySpace},   {"f1", engine::KeyF1},               {"f2", engine::KeyF2},
        {"f12", engine::KeyF12}};
    for (const auto& [text, code] : kNamed) {
        if (name == text) {
            *key = code;
            return true;
        }
    }
    return false;
}

bool ParseNetwork(const std::string& name, engine::NetworkReachability* out) {
    if (name == "off") {
        *out = engine::NetworkReachability::NotReachable;
    } else if (name == "carrier") {
        *out = engine::NetworkReachability::ReachableViaCarrier;
    } else if (name == "wifi") {
        *out = engine::NetworkReachability::ReachableViaLocalArea;
    } else {
        return false;
    }
    return true;
}

/// Plain decimal seconds ("2", "0.25", "1e3") from 0 to Driver::kMaxSeconds; hexadecimal, "inf" and
/// "nan" are refused, like a count of frames that would not fit. The bound is checked on the
/// double the text stands for: as a float, 86400.001 would round down to the bound.
/// Interface units a `scroll` line may move: far more than any screen, short of float trouble.
constexpr double kMaxScrollUnits = 1e6;

bool ParseUnits(const std::string& text, double* out) {
    float ignored = 0;
    const char* end = engine::ParseFloat(text.data(), text.data() + text.size(), &ignored);
    if (end != text.data() + text.size()) return false;
    const double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value) || std::fabs(value) > kMaxScrollUnits) return false;
    *out = value;
    return true;
}

bool ParseSeconds(const std::string& text, double* out) {
    float ignored = 0;
    const char* end = engine::ParseFloat(text.data(), text.data() + text.size(), &ignored);
    if (end != text.data() + text.size()) {
        return false;
    }
    const double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value) || value < 0 || value > Driver::kMaxSeconds) {
        return false;
    }
    *out = value;
    return true;
}

enum class LineRead { line, end, tooLong };

/// The next line of `in` into `line`, without its newline. Reads at most one byte past
/// Driver::kMaxLineBytes of a line, so a line without end is refused before it fills memory.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return LineRead::end;
    bool any = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) return any ? LineRead::line : LineRead::end;
        any = true;
        if (c == '\n') return LineRead::line;
        if (line.size() == Driver::kMaxLineBytes) return LineRead::tooLong;
        line.push_back(static_cast<char>(c));
    }
}

std::string SecondsRange() {
    return "from 0 to " + std::to_string(static_cast<int>(Driver::kMaxSeconds));
}

bool Project(engine::Vector3 world, float* sx, float* sy) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return false;
    engine::Vector3 p = camera->WorldToScreenPoint(world);
    if (p.z <= 0) return false;
    *sx = p.x;
    *sy = p.y;
    return true;
}

engine::Vector3 TapPointOf(engine::GameObject& object) {
    if (auto* box = object.GetComponent<engine::BoxCollider>()) return object.transform().TransformPoint(box->center);
    return object.transform().position();
}

}  // namespace

Driver::Driver(GameSession& session, std::ostream& out, std::ostream& err) : session_(session), out_(out), err_(err) {}

Driver::~Driver() = default;

bool Driver::Fail(int line, const std::string& what) {
    err_ << "error: line " << line << ": " << what << "\n";
    return false;
}

int Driver::Run(std::istream& script) {
    std::string line;
    int number = 0;
    while (!quit_) {
        const LineRead read = ReadLine(script, line);
        if (read == LineRead::end) break;
        ++number;
        if (read == LineRead::tooLong) {
            Fail(number, "longer than the " + std::to_string(kMaxLineBytes) + " bytes a line may have (it starts " +
                             engine::Quoted(line) + ")");
            return 2;
        }
        if (!Execute(line, number)) return 2;
    }
    return 0;
}

bool Driver::EnsureBooted(int line, bool* waiting) {
    *waiting = false;
    if (ready_) return true;
    if (!booted_) {
        booted_ = true;
        auto sets = earlySets_;
        // Begun before the boot, so the first state shows what loading the save file logged.
        report_.Begin();
        session_.Boot([sets](StandardAssets::SaveData& save) {
            for (const auto& [member, value] : sets) {
                if (StandardAssets::Preferences::IsName(member)) {
                    StandardAssets::Preferences::SetByName(member, value, nullptr, false);
                } else {
                    save.SetByName(member, value);
                }
            }
        });
    }
    return RunBoot(line, waiting);
}

bool Driver::RunBoot(int line, bool* waiting) {
    if (session_.RunUntilPlayable(30, [this] { return Waiting().has_value(); }, waiting)) {
        ready_ = true;
        return true;
    }
    if (*waiting) return true;
    if (!GameSession::levelError().empty()) return Fail(line, GameSession::levelError());
    return Fail(line, "the game did not reach a playable board within 30 s");
}

std::optional<Driver::WaitingAlert> Driver::Waiting() const {
    if (waitingAlert) return waitingAlert();
    auto* backend = engine::HeadlessBackend::Active();
    if (backend == nullptr || backend->pendingAlerts().empty()) return std::nullopt;
    const engine::AlertRequest& request = backend->pendingAlerts().front();
    WaitingAlert alert{request.title, {request.positiveLabel}};
    if (!request.neutralLabel.empty()) alert.buttons.push_back(request.neutralLabel);
    return alert;
}

bool Driver::PressAlert(int line, const std::string& label) {
    std::optional<WaitingAlert> alert = Waiting();
    if (!alert) return Fail(line, "alert: no alert is waiting for an answer");
    std::string choices;
    for (std::size_t i = 0; i < alert->buttons.size(); ++i) {
        if (alert->buttons[i] == label) {
            int index = static_cast<int>(i);
            bool pressed = false;
            if (pressAlert) {
                pressed = pressAlert(index);
            } else if (auto* backend = engine::HeadlessBackend::Active()) {
                pressed = backend->PressAlertButton(index == 0 ? engine::AlertButton::Positive
                                                               : engine::AlertButton::Neutral);
            }
            if (!pressed) return Fail(line, "alert: the alert could not be answered");
            return true;
        }
        choices += (choices.empty() ? "\"" : ", \"") + alert->buttons[i] + "\"";
    }
    return Fail(line, "alert: the alert \"" + alert->title + "\" has no button " + engine::Quoted(label) + " (it has " +
                          choices + ")");
}

void Driver::Tap(float sx, float sy) {
    engine::Input::QueuePointer(engine::PointerEvent::Type::Down, {sx, sy});
    engine::Input::QueuePointer(engine::PointerEvent::Type::Up, {sx, sy});
    RunFrames(1);
}

void Driver::Drag(float sx, float sy, float dy) {
    engine::Input::QueuePointer(engine::PointerEvent::Type::Down, {sx, sy});
    RunFrames(1);
    for (int i = 1; i <= kScrollMoves; ++i) {
        engine::Input::QueuePointer(engine::PointerEvent::Type::Move, {sx, sy + dy * static_cast<float>(i) / kScrollMoves});
        RunFrames(1);
    }
    engine::Input::QueuePointer(engine::PointerEvent::Type::Up, {sx, sy + dy});
    RunFrames(1);
}

void Driver::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) session_.Step();
}

bool Driver::StickmanScreenPoint(int x, int y, float* sx, float* sy) {
    for (ClickableObject* c : GameManager::GetBottomObjects()) {
        if (c->myCoor.x == x && c->myCoor.y == y) return Project(TapPointOf(c->gameObject()), sx, sy);
    }
    return false;
}

bool Driver::SlotScreenPoint(int index, float* sx, float* sy) {
    if (GameManager::instance == nullptr) return false;
    auto& slots = GameManager::instance->slots;
    if (index < 0 || index >= static_cast<int>(slots.size())) return false;
    return Project(TapPointOf(slots[static_cast<std::size_t>(index)]->gameObject()), sx, sy);
}

namespace {

// The top UI element at the point when it is neither `element` nor inside it; null otherwise.
engine::GameObject* CoveringElement(engine::GameObject& element, float sx, float sy) {
    std::vector<engine::UiRaycastResult> hits = engine::EventSystem::RaycastAll({sx, sy});
    if (hits.empty() || hits.front().gameObject == nullptr) return nullptr;
    for (engine::Transform* t = &hits.front().gameObject->transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &element) return nullptr;
    }
    return hits.front().gameObject;
}

}  // namespace

bool Driver::UiScreenPoint(const std::string& name, float* sx, float* sy, engine::GameObject** found) {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o == nullptr || o->destroyRequested() || !o->activeInHierarchy() || o->name() != name) continue;
        engine::Rect r;
        if (auto* g = o->GetComponent<engine::Graphic>()) {
            r = g->screenRect();
        } else if (auto* rect = o->GetComponent<engine::RectTransform>()) {
            r = rect->screenRect();
        } else {
            continue;
        }
        *sx = r.center().x;
        *sy = r.center().y;
        if (found != nullptr) *found = o;
        return true;
    }
    return false;
}

bool Driver::Execute(const std::string& raw, int n) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = Words(line);
    if (w.empty() || w[0][0] == '#') return true;
    const std::string& command = w[0];
    auto arity = [&](std::size_t min, std::size_t max) {
        return w.size() - 1 >= min && w.size() - 1 <= max;
    };

    if (command == "set") {
        if (!arity(2, 2)) return Fail(n, "set takes MEMBER VALUE");
        bool preference = StandardAssets::Preferences::IsName(w[1]);
        if (preference && w[2] != "true" && w[2] != "false") {
            return Fail(n, w[1] + " takes true or false, not " + engine::Quoted(w[2]));
        }
        if (!booted_) {
            std::string error;
            if (!preference) {
                StandardAssets::SaveData probe;
                if (!probe.SetByName(w[1], w[2], &error)) return Fail(n, error);
            }
            earlySets_.emplace_back(w[1], w[2]);
            return true;
        }
        std::string error;
        bool ok = preference ? StandardAssets::Preferences::SetByName(w[1], w[2], &error, false)
                             : SA::SaveData.SetByName(w[1], w[2], &error);
        if (!ok) return Fail(n, error);
        return true;
    }
    static const char* const kCommands[] = {"tap",     "tap-slot", "click", "type",  "key",        "alert",
                                            "network", "run",      "settle", "state", "screenshot", "quit",
                                            "scroll"};
    if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands)) {
        return Fail(n, "unknown command " + engine::Quoted(command));
    }
    if (command == "quit") {
        if (!arity(0, 0)) return Fail(n, "quit takes no argument");
        quit_ = true;
        return true;
    }
    // Check the arguments before booting, so a bad line fails fast.
    int a = 0, b = 0;
    double seconds = 0;
    if (command == "tap" && !(arity(2, 2) && ParseInt(w[1], &a) && ParseInt(w[2], &b))) {
        return Fail(n, "tap takes two whole numbers X Y");
    }
    if (command == "tap-slot" && !(arity(1, 1) && ParseInt(w[1], &a))) return Fail(n, "tap-slot takes a slot index");
    if (command == "click" && !arity(1, 1)) return Fail(n, "click takes a UI element name");
    double units = 0;
    if (command == "scroll" && !(arity(2, 2) && ParseUnits(w[2], &units))) {
        return Fail(n, "scroll takes a UI element name and a number of interface units from -1000000 to 1000000");
    }
    std::string label;
    for (std::size_t i = 1; i < w.size(); ++i) label += (i > 1 ? " " : "") + w[i];
    if (command == "alert" && label.empty()) return Fail(n, "alert takes the label of a button (alert OK)");
    if (command == "type" && label.empty()) return Fail(n, "type takes the text to type");
    int key = -1;
    if (command == "key" && !(arity(1, 1) && ParseKey(w[1], &key))) {
        return Fail(n, "key takes one key: a letter, a digit, return, backspace, escape, space, f1, f2 or f12");
    }
    engine::NetworkReachability reachability = engine::NetworkReachability::ReachableViaLocalArea;
    if (command == "network" && !(arity(1, 1) && ParseNetwork(w[1], &reachability))) {
        return Fail(n, "network takes off, carrier or wifi");
    }
    if (command == "run" && !(arity(1, 1) && ParseSeconds(w[1], &seconds))) {
        return Fail(n, "run takes a number of seconds " + SecondsRange() +
                           (arity(1, 1) ? ", not " + engine::Quoted(w[1]) : std::string()));
    }
    if (command == "settle") {
        seconds = 30;
        if (!arity(0, 1) || (w.size() == 2 && !ParseSeconds(w[1], &seconds))) {
            return Fail(n, "settle takes an optional number of seconds " + SecondsRange() +
                               (w.size() == 2 ? ", not " + engine::Quoted(w[1]) : std::string()));
        }
    }
    if ((command == "state") && !arity(0, 0)) return Fail(n, "state takes no argument");
    if (command == "screenshot" && !arity(1, 1)) return Fail(n, "screenshot takes a file name");
    bool waiting = false;
    if (!EnsureBooted(n, &waiting)) return false;
    if (command == "alert") {
        if (!PressAlert(n, label)) return false;
        // An answer that lets the boot go on runs it to the board, as the first command does.
        return ready_ || RunBoot(n, &waiting);
    }
    if (waiting && command != "run" && command != "state" && command != "screenshot" && command != "network") {
        std::optional<WaitingAlert> alert = Waiting();
        std::string buttons;
        for (const std::string& b : alert->buttons) buttons += (buttons.empty() ? "\"" : ", \"") + b + "\"";
        return Fail(n, "the alert \"" + alert->title + "\" (buttons " + buttons +
                           ") waits for an answer before the game can start: answer it with the line \"alert " +
                           alert->buttons.front() +
                           "\", or skip the consent dialog with \"set privacyPolicyAccepted true\" before the "
                           "first command");
    }

    float sx = 0, sy = 0;
    if (command == "tap") {
        if (!StickmanScreenPoint(a, b, &sx, &sy)) {
            err_ << "warning: line " << n << ": no stickman at (" << a << ", " << b << ")\n";
            return true;
        }
        Tap(sx, sy);
    } else if (command == "tap-slot") {
        if (!SlotScreenPoint(a, &sx, &sy)) return Fail(n, "no slot " + std::to_string(a));
        Tap(sx, sy);
    } else if (command == "click") {
        engine::GameObject* element = nullptr;
        if (!UiScreenPoint(w[1], &sx, &sy, &element)) return Fail(n, "no active UI element named " + engine::Quoted(w[1]));
        // The tap lands where a finger would: say so when something drawn above takes it instead.
        if (engine::GameObject* cover = CoveringElement(*element, sx, sy)) {
            engine::Log::Warning("click " + w[1] + ": covered by '" + cover->name() + "', which takes the tap");
        }
        Tap(sx, sy);
    } else if (command == "scroll") {
        engine::GameObject* element = nullptr;
        if (!UiScreenPoint(w[1], &sx, &sy, &element)) return Fail(n, "no active UI element named " + engine::Quoted(w[1]));
        // Interface units to pixels, as the element is drawn now.
        float pixelsPerUnit = 1;
        if (auto* rect = element->GetComponent<engine::RectTransform>(); rect != nullptr && rect->rect().height > 0) {
            pixelsPerUnit = rect->screenRect().height / rect->rect().height;
        }
        Drag(sx, sy, static_cast<float>(units) * pixelsPerUnit);
    } else if (command == "type") {
        // Typed as a keyboard sends it: the characters arrive in one frame.
        engine::Input::QueueText(label);
        RunFrames(1);
    } else if (command == "key") {
        engine::Input::QueueKey(key, true);
        RunFrames(1);
        engine::Input::QueueKey(key, false);
        RunFrames(1);
    } else if (command == "network") {
        if (setReachability) {
            setReachability(reachability);
        } else if (auto* backend = engine::HeadlessBackend::Active()) {
            backend->SetReachability(reachability);
        }
    } else if (command == "run") {
        RunFrames(static_cast<int>(std::lround(seconds / GameSession::kFrameSeconds)));
    } else if (command == "settle") {
        int limit = static_cast<int>(std::lround(seconds / GameSession::kFrameSeconds));
        for (int i = 0; i < limit && !GameSession::Settled(); ++i) RunFrames(1);
    } else if (command == "state") {
        nlohmann::ordered_json alert = nullptr;
        if (std::optional<WaitingAlert> waiting = Waiting()) {
            alert = {{"title", waiting->title}, {"buttons", waiting->buttons}};
        }
        // Log lines may carry bytes that are not UTF-8 (a data folder's name): replaced, so the line
        // is always valid JSON.
        out_ << report_.Line(session_, &alert) << "\n";
        out_.flush();
    } else if (command == "screenshot") {
        if (!screenshot) return Fail(n, "screenshot: not available headless");
        std::string error;
        if (!screenshot(w[1], &error)) return Fail(n, "screenshot: " + error);
    }
    return true;
}

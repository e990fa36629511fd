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
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/FloatText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/QuotedText.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/Preferences.h"
#include "framework/SA.h"

using StandardAssets::SA;

namespace {

// Splits at any run of whitespace, so a blank line gives an empty vector. Quotes have no special
// meaning: a file name with a space becomes two words.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Accepts a minus sign but no plus, and the whole text must be used: "3.0" and "5x" fail. As "5x"
// stores 5 before failing, the output counts only when the result is true.
bool ParseInt(const std::string& text, int* out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseKey(const std::string& name, int* key) {
    // A letter or digit is its own key code, so "a" gives the character value of 'a'. Upper-case
    // letters match neither this test nor the table and are refused.
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) {
        *key = name[0];
        return true;
    }
    static const std::pair<const char*, int> kNamed[] = {
        {"return", engine::KeyReturn}, {"backspace", engine::KeyBackspace},
        {"escape", engine::KeyEscape}, {"space", engine::KeySpace},
        {"f1", engine::KeyF1},         {"f2", engine::KeyF2},
        {"f12", engine::KeyF12}};
    for (const auto& [text, code] : kNamed) {
        if (name == text) {
            *key = code;
            return true;
        }
    }
    return false;
}

// Leaves the output untouched for an unknown word. Names are matched exactly, so "WiFi" is
// refused.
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

// ParseFloat serves only to check the form of the text, which is why its number is thrown away.
// The value comes from strtod, so the bound is tested in double precision.
bool ParseUnits(const std::string& text, double* out) {
    float ignored = 0;
    const char* end = engine::ParseFloat(text.data(), text.data() + text.size(), &ignored);
    if (end != text.data() + text.size())
        return false;
    const double value = std::strtod(text.c_str(), nullptr);
    // Tests the magnitude, as the sign gives the scroll direction. A text such as "1e999" becomes
    // infinity in strtod and is refused here.
    if (!std::isfinite(value) || std::fabs(value) > kMaxScrollUnits)
        return false;
    *out = value;
    return true;
}

// Works like ParseUnits, but with a range that starts at zero. "0" is valid and stands for no
// frames at all.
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

// tooLong is kept apart from `line` because the text is then cut off and must not be run as a
// command.
enum class LineRead { line, end, tooLong };

/// The next line of `in` into `line`, without its newline. Reads at most one byte past
/// Driver::kMaxLineBytes of a line, so a line without end is refused before it fills memory.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // Works on the stream's buffer directly, so the stream's own state flags are not updated and
    // callers must go by the returned value.
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr)
        return LineRead::end;
    // Tells a last line without a newline from the real end. "quit" with nothing after it is still
    // returned as a line; the next call finds no byte and reports the end.
    bool any = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
            return any ? LineRead::line : LineRead::end;
        any = true;
        // Tested before the length, so a line of exactly 4096 bytes followed by its newline is
        // accepted. With a 4097th byte the result is tooLong: `line` holds the first 4096 and the
        // rest stays unread in the stream.
        if (c == '\n')
            return LineRead::line;
        if (line.size() == Driver::kMaxLineBytes)
            return LineRead::tooLong;
        line.push_back(static_cast<char>(c));
    }
}

std::string SecondsRange() {
    return "from 0 to " + std::to_string(static_cast<int>(Driver::kMaxSeconds));
}

// Turns a world point into screen pixels with the main camera. It fails, leaving the outputs as
// they were, when there is no camera or the point is not in front of it.
bool Project(engine::Vector3 world, float* sx, float* sy) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr)
        return false;
    engine::Vector3 p = camera->WorldToScreenPoint(world);
    // The z of the screen point is its depth from the camera. At zero or less the x and y would
    // not mark a place where the point is seen.
    if (p.z <= 0)
        return false;
    *sx = p.x;
    *sy = p.y;
    return true;
}

// Prefers the middle of the box collider, since an object's own position may lie at the edge of
// its box or outside it. The collider's centre is in local space, hence the transform.
engine::Vector3 TapPointOf(engine::GameObject& object) {
    if (auto* box = object.GetComponent<engine::BoxCollider>())
        return object.transform().TransformPoint(box->center);
    return object.transform().position();
}

}  // namespace

// Keeps references to the session and both streams, so all three must outlive the driver.
Driver::Driver(GameSession& session, std::ostream& out, std::ostream& err)
    : session_(session), out_(out), err_(err) {}

Driver::~Driver() = default;

// Returns false in every case, so callers can report and give up in one step, as in `return
// Fail(...)` or `ok || Fail(...)`.
bool Driver::Fail(int line, const std::string& what) {
    err_ << "error: line " << line << ": " << what << "\n";
    return false;
}

// Feeds lines to Execute until `quit`, the end of the input or the first error; nothing after a
// failed line runs. Reaching the end without `quit` also counts as success.
int Driver::Run(std::istream& script) {
    std::string line;
    int number = 0;
    while (!quit_) {
        const LineRead read = ReadLine(script, line);
        if (read == LineRead::end)
            break;
        // Blank lines and comments are counted too, so the number in a message matches the line in
        // a text editor.
        ++number;
        if (read == LineRead::tooLong) {
            Fail(number, "longer than the " + std::to_string(kMaxLineBytes) +
                             " bytes a line may have (it starts " + engine::Quoted(line) + ")");
            // Reading on is not possible here: the next ReadLine would start in the middle of the
            // long line and take its tail for a command.
            return 2;
        }
        if (!Execute(line, number))
            return 2;
    }
    return 0;
}

bool Driver::FindUiElement(int line, const std::string& name, float* sx, float* sy,
                           engine::GameObject** element) {
    // Writes the error only when the lookup fails, because || stops at the first true.
    return UiScreenPoint(name, sx, sy, element) ||
           Fail(line, "no active UI element named " + engine::Quoted(name));
}

// Has three stages. Before the first call that needs the game nothing is started; after Boot,
// `booted_` prevents a second start while an alert holds things up; once `ready_` is set, this
// returns at once with `waiting` false. An alert that appears later in play therefore does not
// block commands here.
bool Driver::EnsureBooted(int line, bool* waiting) {
    *waiting = false;
    if (ready_)
        return true;
    if (!booted_) {
        booted_ = true;
        // The callback gets its own copy of the pairs, so it does not depend on the driver's list.
        // They are applied in script order: of two `set` lines for one member, the second wins.
        auto sets = earlySets_;
        // Begun before the boot, so the first state shows what loading the save file logged.
        report_.Begin();
        session_.Boot([sets](StandardAssets::SaveData& save) {
            // Results are ignored here because the `set` command checked each pair before storing
            // it.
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

// Can be called again after an alert is answered, and then goes on with the boot already begun. A
// true result means either a playable board or, with `waiting` set, an alert to answer; only the
// first sets `ready_`.
bool Driver::RunBoot(int line, bool* waiting) {
    if (session_.RunUntilPlayable(
            30, [this] { return Waiting().has_value(); }, waiting)) {
        ready_ = true;
        return true;
    }
    // Waiting is no failure at this level. Execute decides from the command's whileAlertWaits flag
    // whether the line may still run.
    if (*waiting)
        return true;
    // A level error names the actual cause, so it is reported in place of the general time limit
    // message.
    if (!GameSession::levelError().empty())
        return Fail(line, GameSession::levelError());
    return Fail(line, "the game did not reach a playable board within 30 s");
}

// The hook, when set, replaces the headless queue completely, even when it returns nothing.
// Otherwise the front request of the queue is translated.
std::optional<Driver::WaitingAlert> Driver::Waiting() const {
    if (waitingAlert)
        return waitingAlert();
    auto* backend = engine::HeadlessBackend::Active();
    if (backend == nullptr || backend->pendingAlerts().empty())
        return std::nullopt;
    const engine::AlertRequest& request = backend->pendingAlerts().front();
    // The order matters: PressAlert uses a label's place in this list as the button index, 0 for
    // positive and 1 for neutral.
    WaitingAlert alert{request.title, {request.positiveLabel}};
    if (!request.neutralLabel.empty())
        alert.buttons.push_back(request.neutralLabel);
    return alert;
}

// Looks for a button whose label equals the text exactly, including case. With buttons "Yes" and
// "No", the label "No" matches at index 1 and presses the neutral one.
bool Driver::PressAlert(int line, const std::string& label) {
    std::optional<WaitingAlert> alert = Waiting();
    if (!alert)
        return Fail(line, "alert: no alert is waiting for an answer");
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
            if (!pressed)
                return Fail(line, "alert: the alert could not be answered");
            return true;
        }
        // Collects the labels passed over, so when none matches the error can list every button
        // there is.
        choices += (choices.empty() ? "\"" : ", \"") + alert->buttons[i] + "\"";
    }
    return Fail(line, "alert: the alert \"" + alert->title + "\" has no button " + engine::Quoted(label) +
                          " (it has " + choices + ")");
}

// Queues press and release together before a single step, so a tap costs one frame of game time.
void Driver::Tap(float sx, float sy) {
    engine::Input::QueuePointer(engine::PointerEvent::Type::Down, {sx, sy});
    engine::Input::QueuePointer(engine::PointerEvent::Type::Up, {sx, sy});
    RunFrames(1);
}

// Spreads the movement over kScrollMoves frames. With `dy` at 120 the pointer is moved 10 pixels
// at a time, from sy + 10 to sy + 120. Press and release take a frame each, 14 frames in all,
// which is what kScrollFrames states; change them together.
void Driver::Drag(float sx, float sy, float dy) {
    engine::Input::QueuePointer(engine::PointerEvent::Type::Down, {sx, sy});
    RunFrames(1);
    for (int i = 1; i <= kScrollMoves; ++i) {
        engine::Input::QueuePointer(engine::PointerEvent::Type::Move,
                                    {sx, sy + dy * static_cast<float>(i) / kScrollMoves});
        RunFrames(1);
    }
    engine::Input::QueuePointer(engine::PointerEvent::Type::Up, {sx, sy + dy});
    RunFrames(1);
}

// Zero or a negative count runs nothing. The loop runs its full count and does not look at `quit_`
// or at alerts.
void Driver::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) session_.Step();
}

// Searches the bottom objects for the first one at that cell. False can also mean that the object
// is there but its point cannot be projected.
bool Driver::StickmanScreenPoint(int x, int y, float* sx, float* sy) {
    for (ClickableObject* c : GameManager::GetBottomObjects()) {
        if (c->myCoor.x == x && c->myCoor.y == y)
            return Project(TapPointOf(c->gameObject()), sx, sy);
    }
    return false;
}

bool Driver::SlotScreenPoint(int index, float* sx, float* sy) {
    if (GameManager::instance == nullptr)
        return false;
    auto& slots = GameManager::instance->slots;
    // The sign is tested first, so the later cast to size_t cannot turn a negative index into a
    // huge one.
    if (index < 0 || index >= static_cast<int>(slots.size()))
        return false;
    return Project(TapPointOf(slots[static_cast<std::size_t>(index)]->gameObject()), sx, sy);
}

namespace {

// The top UI element at the point when it is neither `element` nor inside it; null otherwise.
engine::GameObject* CoveringElement(engine::GameObject& element, float sx, float sy) {
    std::vector<engine::UiRaycastResult> hits = engine::EventSystem::RaycastAll({sx, sy});
    // No hit means nothing lies above the element at that point, so there is no cover to report.
    if (hits.empty() || hits.front().gameObject == nullptr)
        return nullptr;
    // Climbs from the hit towards the root. If a button's text label is hit, its parent is the
    // button itself, and that does not count as covered.
    for (engine::Transform* t = &hits.front().gameObject->transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &element)
            return nullptr;
    }
    return hits.front().gameObject;
}

}  // namespace

// The cover is looked up before the tap, as the tap runs a frame in which elements can change. A
// covered element gives a warning only: the tap is still sent and the command succeeds.
bool Driver::Click(int line, const std::string& name, const std::string& what) {
    float sx = 0, sy = 0;
    engine::GameObject* element = nullptr;
    if (!FindUiElement(line, name, &sx, &sy, &element))
        return false;
    // The tap lands where a finger would: say so when something drawn above takes it instead.
    if (engine::GameObject* cover = CoveringElement(*element, sx, sy))
        engine::Log::Warning(what + ": covered by '" + cover->name() + "', which takes the tap");
    Tap(sx, sy);
    return true;
}

// Takes the first match in the order of the world's object list, so with duplicate names the
// earlier one wins. Inactive objects, those about to be destroyed and those with no rectangle are
// passed over and the search goes on.
bool Driver::UiScreenPoint(const std::string& name, float* sx, float* sy, engine::GameObject** found) {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o == nullptr || o->destroyRequested() || !o->activeInHierarchy() || o->name() != name)
            continue;
        engine::Rect r;
        // A Graphic's rectangle is preferred; the plain RectTransform serves elements that draw
        // nothing themselves. The returned point is the centre of the chosen one.
        if (auto* g = o->GetComponent<engine::Graphic>()) {
            r = g->screenRect();
        } else if (auto* rect = o->GetComponent<engine::RectTransform>()) {
            r = rect->screenRect();
        } else {
            continue;
        }
        *sx = r.center().x;
        *sy = r.center().y;
        if (found != nullptr)
            *found = o;
        return true;
    }
    return false;
}

/// A command's words and its arguments as its parser read them.
struct Driver::Args {
    /// The line's words, the command first.
    std::vector<std::string> words;
    /// The words after the command, joined by single spaces (alert, type).
    std::string rest;
    // Whole-number arguments: `tap` fills both, `tap-slot` only the first.
    int a = 0, b = 0;
    double seconds = 0;
    /// Interface units (scroll).
    double units = 0;
    int key = -1;
    engine::NetworkReachability reachability = engine::NetworkReachability::ReachableViaLocalArea;

    /// True when the command has from `min` to `max` arguments.
    bool Arity(std::size_t min, std::size_t max) const {
        // The command itself is not counted. `words` must not be empty, since the unsigned
        // subtraction would wrap around; Execute returns on an empty line before any parser runs.
        return words.size() - 1 >= min && words.size() - 1 <= max;
    }
};

/// One driver command: how its arguments are read and what it does.
struct Driver::Command {
    // Matched exactly, including case, against the first word of a line.
    const char* name;
    /// Reads and checks the arguments before the boot, so a bad line fails fast: empty when they
    /// are good, else the error.
    std::string (*parse)(Args& args);
    /// Runs the command; false after an error was written.
    bool (*run)(Driver& driver, int line, const Args& args);
    /// False for the commands that work without the game (set, quit).
    bool boots;
    /// True for the commands that work while the consent dialog waits for its answer.
    bool whileAlertWaits;
};

// Searches a static table, so the returned pointer stays valid for later calls. A new command
// needs one entry: name, parser, action, then the `boots` and `whileAlertWaits` flags. The lambdas
// can use the driver's private members because they are defined inside one of its methods.
const Driver::Command* Driver::FindCommand(const std::string& name) {
    using Args = Driver::Args;
    static const Command kCommands[] = {
        {"set", [](Args& args) -> std::string { return args.Arity(2, 2) ? "" : "set takes MEMBER VALUE"; },
         [](Driver& d, int n, const Args& args) {
             const std::string& member = args.words[1];
             const std::string& value = args.words[2];
             bool preference = StandardAssets::Preferences::IsName(member);
             // Checked here for both paths, before and after the boot, as preferences hold only
             // true or false.
             if (preference && value != "true" && value != "false") {
                 return d.Fail(n, member + " takes true or false, not " + engine::Quoted(value));
             }
             std::string error;
             if (!d.booted_) {
                 if (!preference) {
                     // Tries the value on a scratch save first, so a wrong member or value fails
                     // at its own line and not later during the boot.
                     StandardAssets::SaveData probe;
                     if (!probe.SetByName(member, value, &error))
                         return d.Fail(n, error);
                 }
                 d.earlySets_.emplace_back(member, value);
                 return true;
             }
             // Once the boot has begun, the change goes straight to the live preferences or save
             // data and nothing is queued.
             bool ok = preference ? StandardAssets::Preferences::SetByName(member, value, &error, false)
                                  : SA::SaveData.SetByName(member, value, &error);
             return ok || d.Fail(n, error);
         },
         false, true},
        {"tap",
         [](Args& args) -> std::string {
             bool ok =
                 args.Arity(2, 2) && ParseInt(args.words[1], &args.a) && ParseInt(args.words[2], &args.b);
             return ok ? "" : "tap takes two whole numbers X Y";
         },
         [](Driver& d, int n, const Args& args) {
             float sx = 0, sy = 0;
             if (!StickmanScreenPoint(args.a, args.b, &sx, &sy)) {
                 // An empty cell is a warning, not an error: the script goes on, and no frame is
                 // run for this line.
                 d.err_ << "warning: line " << n << ": no stickman at (" << args.a << ", " << args.b << ")\n";
                 return true;
             }
             d.Tap(sx, sy);
             return true;
         },
         true, false},
        {"tap-slot",
         [](Args& args) -> std::string {
             return args.Arity(1, 1) && ParseInt(args.words[1], &args.a) ? "" : "tap-slot takes a slot index";
         },
         [](Driver& d, int n, const Args& args) {
             float sx = 0, sy = 0;
             // Unlike `tap` on an empty cell, a missing slot is an error and ends the script.
             if (!SlotScreenPoint(args.a, &sx, &sy))
                 return d.Fail(n, "no slot " + std::to_string(args.a));
             d.Tap(sx, sy);
             return true;
         },
         true, false},
        {"click",
         [](Args& args) -> std::string { return args.Arity(1, 1) ? "" : "click takes a UI element name"; },
         [](Driver& d, int n, const Args& args) {
             return d.Click(n, args.words[1], "click " + args.words[1]);
         },
         true, false},
        {"undo", [](Args& args) -> std::string { return args.Arity(0, 0) ? "" : "undo takes no argument"; },
         // The player's way: a press and release on the bar's button.
         [](Driver& d, int n, const Args&) { return d.Click(n, "btn_undo", "undo"); }, true, false},
        {"scroll",
         [](Args& args) -> std::string {
             bool ok = args.Arity(2, 2) && ParseUnits(args.words[2], &args.units);
             return ok ? ""
                       : "scroll takes a UI element name and a number of interface units from -1000000 to "
                         "1000000";
         },
         [](Driver& d, int n, const Args& args) {
             const std::string& name = args.words[1];
             float sx = 0, sy = 0;
             engine::GameObject* element = nullptr;
             if (!d.FindUiElement(n, name, &sx, &sy, &element))
                 return false;
             // Interface units to pixels, as the element is drawn now.
             float pixelsPerUnit = 1;
             // The scale is drawn height over layout height. An element 100 units high drawn 150
             // pixels high gives 1.5, so `scroll` by 200 drags 300 pixels. The height test avoids
             // dividing by zero and leaves the scale at 1.
             if (auto* rect = element->GetComponent<engine::RectTransform>();
                 rect != nullptr && rect->rect().height > 0) {
                 pixelsPerUnit = rect->screenRect().height / rect->rect().height;
             }
             d.Drag(sx, sy, static_cast<float>(args.units) * pixelsPerUnit);
             return true;
         },
         true, false},
        {"type",
         [](Args& args) -> std::string { return args.rest.empty() ? "type takes the text to type" : ""; },
         [](Driver& d, int, const Args& args) {
             // Typed as a keyboard sends it: the characters arrive in one frame.
             engine::Input::QueueText(args.rest);
             d.RunFrames(1);
             return true;
         },
         true, false},
        {"key",
         [](Args& args) -> std::string {
             return args.Arity(1, 1) && ParseKey(args.words[1], &args.key)
                        ? ""
                        : "key takes one key: a letter, a digit, return, backspace, escape, space, f1, f2 or "
                          "f12";
         },
         [](Driver& d, int, const Args& args) {
             // Press and release are put in separate frames, so the game sees the key held for one
             // full frame before it goes up.
             engine::Input::QueueKey(args.key, true);
             d.RunFrames(1);
             engine::Input::QueueKey(args.key, false);
             d.RunFrames(1);
             return true;
         },
         true, false},
        {"alert",
         [](Args& args) -> std::string {
             return args.rest.empty() ? "alert takes the label of a button (alert OK)" : "";
         },
         [](Driver& d, int n, const Args& args) {
             if (!d.PressAlert(n, args.rest))
                 return false;
             // An answer that lets the boot go on runs it to the board, as the first command does.
             bool waiting = false;
             // If another alert stops the boot again, RunBoot still returns true and `ready_`
             // stays false, so the next command that needs the game takes up the boot from there.
             return d.ready_ || d.RunBoot(n, &waiting);
         },
         true, true},
        {"network",
         [](Args& args) -> std::string {
             return args.Arity(1, 1) && ParseNetwork(args.words[1], &args.reachability)
                        ? ""
                        : "network takes off, carrier or wifi";
         },
         [](Driver& d, int, const Args& args) {
             // The hook takes precedence, so with one set the headless backend is not told of the
             // change.
             if (d.setReachability) {
                 d.setReachability(args.reachability);
             } else if (auto* backend = engine::HeadlessBackend::Active()) {
                 backend->SetReachability(args.reachability);
             }
             return true;
         },
         true, true},
        {"run",
         [](Args& args) -> std::string {
             if (args.Arity(1, 1) && ParseSeconds(args.words[1], &args.seconds))
                 return "";
             return "run takes a number of seconds " + SecondsRange() +
                    (args.Arity(1, 1) ? ", not " + engine::Quoted(args.words[1]) : std::string());
         },
         [](Driver& d, int, const Args& args) {
             // Rounds to the nearest frame. Plain truncation could lose a frame when the division
             // comes out just below a whole number.
             d.RunFrames(static_cast<int>(std::lround(args.seconds / GameSession::kFrameSeconds)));
             return true;
         },
         true, true},
        {"settle",
         [](Args& args) -> std::string {
             // The default is set before the optional argument is read, so a bare `settle` allows
             // 30 seconds and a given number replaces it.
             args.seconds = 30;
             if (args.Arity(0, 1) && (args.words.size() == 1 || ParseSeconds(args.words[1], &args.seconds)))
                 return "";
             return "settle takes an optional number of seconds " + SecondsRange() +
                    (args.words.size() == 2 ? ", not " + engine::Quoted(args.words[1]) : std::string());
         },
         [](Driver& d, int, const Args& args) {
             int limit = static_cast<int>(std::lround(args.seconds / GameSession::kFrameSeconds));
             // Settled is asked before each step, so a board already at rest runs no frame.
             // Running into the limit is not an error; a script that must know can check with
             // `state`.
             for (int i = 0; i < limit && !GameSession::Settled(); ++i) d.RunFrames(1);
             return true;
         },
         true, false},
        {"state", [](Args& args) -> std::string { return args.Arity(0, 0) ? "" : "state takes no argument"; },
         [](Driver& d, int, const Args&) {
             // Stays a JSON null when no alert waits, otherwise it becomes an object with the
             // title and the list of button labels.
             nlohmann::ordered_json alert = nullptr;
             if (std::optional<WaitingAlert> waiting = d.Waiting()) {
                 alert = {{"title", waiting->title}, {"buttons", waiting->buttons}};
             }
             // Log lines may carry bytes that are not UTF-8 (a data folder's name): replaced, so the
             // line is always valid JSON.
             d.out_ << d.report_.Line(d.session_, &alert) << "\n";
             // Flushed line by line, so a program reading the output through a pipe gets the
             // answer before it sends its next command.
             d.out_.flush();
             return true;
         },
         true, true},
        {"screenshot",
         [](Args& args) -> std::string { return args.Arity(1, 1) ? "" : "screenshot takes a file name"; },
         [](Driver& d, int n, const Args& args) {
             // The hook is tested at run time, not in the parser, so the game is already booted
             // when this error is given.
             if (!d.screenshot)
                 return d.Fail(n, "screenshot: not available headless");
             std::string error;
             if (!d.screenshot(args.words[1], &error))
                 return d.Fail(n, "screenshot: " + error);
             return true;
         },
         true, true},
        {"quit", [](Args& args) -> std::string { return args.Arity(0, 0) ? "" : "quit takes no argument"; },
         [](Driver& d, int, const Args&) {
             // Only sets the flag; Run sees it before it reads another line. As `quit` does not
             // boot, a script of `set` lines and `quit` ends without starting the game.
             d.quit_ = true;
             return true;
         },
         false, true},
    };
    for (const Command& command : kCommands) {
        if (name == command.name)
            return &command;
    }
    return nullptr;
}

// Must be called only while an alert waits, since the optional is read without a test. Execute
// does so right after the boot reported one. The suggested answer uses the first button, the
// positive one.
bool Driver::FailWhileAlertWaits(int line) {
    std::optional<WaitingAlert> alert = Waiting();
    std::string buttons;
    for (const std::string& b : alert->buttons) buttons += (buttons.empty() ? "\"" : ", \"") + b + "\"";
    return Fail(line,
                "the alert \"" + alert->title + "\" (buttons " + buttons +
                    ") waits for an answer before the game can start: answer it with the line \"alert " +
                    alert->buttons.front() +
                    "\", or skip the consent dialog with \"set privacyPolicyAccepted true\" before the "
                    "first command");
}

// The order of steps is the contract: find the command, read its arguments, boot if needed, then
// run. A misspelt command or a bad argument therefore fails before the game is started for it.
bool Driver::Execute(const std::string& raw, int n) {
    std::string line = raw;
    // ReadLine removes only the newline, so a script with Windows line ends still has a carriage
    // return here.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    Args args;
    args.words = Words(line);
    // A comment is recognised only at the start of a line. In "tap 1 2 # note" the last two words
    // count as arguments, so `tap` sees four and refuses the line.
    if (args.words.empty() || args.words[0][0] == '#')
        return true;
    const Command* command = FindCommand(args.words[0]);
    if (command == nullptr)
        return Fail(n, "unknown command " + engine::Quoted(args.words[0]));
    // Rejoined with single spaces, whatever the line had: "alert Not   now" looks for the label
    // "Not now". It must be filled before the parser runs, as `type` and `alert` test it for being
    // empty.
    for (std::size_t i = 1; i < args.words.size(); ++i) args.rest += (i > 1 ? " " : "") + args.words[i];
    if (std::string error = command->parse(args); !error.empty())
        return Fail(n, error);
    if (command->boots) {
        bool waiting = false;
        if (!EnsureBooted(n, &waiting))
            return false;
        if (waiting && !command->whileAlertWaits)
            return FailWhileAlertWaits(n);
    }
    return command->run(*this, n, args);
}

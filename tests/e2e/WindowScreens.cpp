// Screens of the game in the window: the first level with the guiding hand over the stickman to
// tap, the win screen with its bar toward the next feature and clear of lessons, the lose screen
// in front of the dimmed board, the developer panel, the screenshot key writing its file, the
// level map on a phone, a replayed level's win screen without coins, and the undo button with the
// board it took back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "RenderHarness.h"
#include "app/driver/Driver.h"
#include "app/driver/GameSession.h"
#include "board/ClickableObject.h"
#include "board/FeedbackScript.h"
#include "board/GameManager.h"
#include "board/SlotObject.h"
#include "board/UndoHistory.h"
#include "engine/backend/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/PanelManager.h"
#include "presentation/FeatureManagerScript.h"
#include "presentation/TutorialHand.h"

namespace {

using engine::Color;

// SHELF_SOURCE_DIR is a macro that has to come from the build. Assets and level fixtures are found
// from it, so the tests do not depend on the working directory.
std::filesystem::path Source() {
    return SHELF_SOURCE_DIR;
}

// Each test calls Start once to bring up a level, then plays by sending driver commands through
// Do, and compares pixels of a captured frame with positions read from the live objects. The game
// keeps process-wide state (the world, the singletons), so it is reset both before and after a
// test.
class Screens : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use the window without
    // checking it again.
    void SetUp() override {
        GameSession::ResetProcess();
        ASSERT_NE(e2e::Window(), nullptr);
        engine::Log::SetEcho(false);
    }
    // driver_ is declared before out_ and err_, so left to the destructor it would outlive the
    // streams it was given. Dropping it here also ends it before the process state is reset.
    void TearDown() override {
        driver_.reset();
        GameSession::ResetProcess();
        // The path stays empty when a test ends before Start has run.
        if (!dataDir_.empty())
            std::filesystem::remove_all(dataDir_);
    }
    // Without a levelFile the shipped levels are played; with one, that fixture is used instead.
    // The level is an index from 0, so 9 means the level shown as 10. The settings must be in
    // place before "run 0", which builds the level.
    void Start(const std::string& name, std::optional<std::string> levelFile, int level,
               bool developmentBuild = false) {
        // The process id keeps two runs at the same time out of each other's saves.
        dataDir_ =
            std::filesystem::temp_directory_path() / ("shelfcrew-e2e-" + name + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would bring its save into this
        // test.
        std::filesystem::remove_all(dataDir_);
        SessionOptions options;
        options.assets = Source() / "assets";
        options.dataDir = dataDir_;
        options.developmentBuild = developmentBuild;
        if (levelFile)
            options.levelFile = Source() / "tests" / "fixtures" / "levels" / *levelFile;
        ASSERT_EQ(session_.Prepare(options), "");
        // Pumping after each frame keeps the window's event queue from filling up while the driver
        // runs many frames in a row.
        session_.afterFrame = [] { e2e::Window()->PumpEvents(); };
        driver_ = std::make_unique<Driver>(session_, out_, err_);
        Do("set privacyPolicyAccepted true");
        Do("set level " + std::to_string(level));
        Do("run 0");
    }
    // The driver gets a growing line number, as if the commands were one script, and what it wrote
    // to err_ goes into the failure message. A failed ASSERT returns from Do, not from the test
    // that called it.
    void Do(const std::string& line) { ASSERT_TRUE(driver_->Execute(line, ++line_)) << err_.str(); }

    GameSession session_;
    std::unique_ptr<Driver> driver_;
    std::ostringstream out_, err_;
    std::filesystem::path dataDir_;
    int line_ = 0;
};

// Blue may go higher than red and green, so a dark navy such as (0.1, 0.1, 0.4) counts as ink.
bool Ink(Color c) {
    return c.r < 0.3f && c.g < 0.3f && c.b < 0.45f;
}
// Near white with a slight lean to blue: (0.8, 0.8, 0.85) passes, while a warm cream with blue at
// 0.7 does not.
bool Glove(Color c) {
    return c.r > 0.75f && c.g > 0.75f && c.b > 0.8f;
}

TEST_F(Screens, TheFirstLevelShowsTheHandOverTheStickmanToTap) {
    Start("hand", std::nullopt, 0);
    TutorialHand* guide = nullptr;
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (auto* g = o->GetComponent<TutorialHand>())
            guide = g;
    }
    // Without this check the wait below would read through a null guide.
    ASSERT_NE(guide, nullptr);
    // Wait for the hand's tap, when its fingertip touches the stickman.
    for (int i = 0; i < 120 && !guide->anim->GetBool("press"); ++i) session_.Step();
    // The wait gives up after 120 steps, so this tells a hand that pressed from one that ran out
    // of time.
    ASSERT_TRUE(guide->anim->GetBool("press"));
    ASSERT_NE(guide->target(), nullptr);
    EXPECT_EQ(guide->target()->myCoor.x, 0);
    // The feet are projected in the same pose that is captured next; a step in between could move
    // the hand away from the point.
    engine::Vector3 feet =
        engine::Camera::main()->WorldToScreenPoint(guide->target()->transform().position());
    e2e::Frame frame = e2e::Capture("first_level_hand");
    // The glove and its dark outline lie just under the fingertip, on the stickman's feet.
    engine::Vector2 under{feet.x + 4, feet.y - 12};
    // Pixels are counted over a small patch instead of testing one, so a slight shift of the
    // drawing does not fail the test. Ink needs fewer than the glove because it is just the
    // outline.
    EXPECT_GT(frame.Count(under, 8, Ink), 6) << e2e::Describe(frame.At(under));
    EXPECT_GT(frame.Count(under, 8, Glove), 20) << e2e::Describe(frame.At(under));
    // The stickman itself stays in view above the finger.
    engine::Vector3 body = engine::Camera::main()->WorldToScreenPoint(
        guide->target()->transform().position() + engine::Vector3(0, 1.2f, 0));
    // This point is 1.2 world units above the feet; a glove colour there would mean the hand
    // covers the stickman.
    EXPECT_FALSE(Glove(frame.At(body))) << e2e::Describe(frame.At(body));
}

TEST_F(Screens, TheWinScreenShowsTheBarTowardTheNextFeature) {
    // The shipped first feature unlocks at level 20: after winning index 6 the bar stands at 35%.
    Start("feature", "single.json", 6);
    Do("tap 0 0");
    Do("settle");
    FeatureManagerScript* bar = FeatureManagerScript::instance;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->gameObject().activeInHierarchy());
    // Index 6 is the seventh level, so the fill is 7 / 20 = 0.35.
    EXPECT_NEAR(bar->fill->fillAmount(), 7.0f / 20, 1e-5);
    e2e::Frame frame = e2e::Capture("win_feature_bar");
    // Both samples come from the track's own rectangle: 20% across lies inside the 35% fill and
    // 80% lies well past it.
    engine::Rect track = bar->bg->screenRect();
    // Green up to 35% of the track, the dark track beyond it.
    engine::Vector2 filled{track.x + track.width * 0.2f, track.center().y};
    engine::Vector2 empty{track.x + track.width * 0.8f, track.center().y};
    // Channel 1 is green, counting red as 0.
    EXPECT_TRUE(e2e::Dominant(frame.At(filled), 1)) << e2e::Describe(frame.At(filled));
    Color beyond = frame.At(empty);
    // The three channels add up to 3 for white, so a sum below 1.2 means a dark colour.
    EXPECT_LT(beyond.r + beyond.g + beyond.b, 1.2f) << e2e::Describe(beyond);
}

// The same screen point is read twice, on the lesson's button while it is open and again after the
// win. The first reading proves that the point really hits the gold button, which gives the later
// absence of gold its meaning.
TEST_F(Screens, TheWinScreenIsNotCoveredByTheOpeningLesson) {
    Start("win_lesson", std::nullopt, 0);
    engine::GameObject* lesson = nullptr;
    for (engine::GameObject* o : engine::World::Get().objects()) {
        // Asking for activeInHierarchy passes over a lesson that is present but switched off by
        // itself or by a parent.
        if (o->name() == "tut_first" && o->activeInHierarchy())
            lesson = o;
    }
    ASSERT_NE(lesson, nullptr);
    engine::Transform* close = lesson->transform().Find("btn_close");
    ASSERT_NE(close, nullptr);
    Do("run 1");  // the lesson has popped in
    engine::Rect face = close->gameObject().GetComponent<engine::Image>()->screenRect();
    engine::Vector2 at{face.x + face.width * 0.12f, face.center().y};  // beside the label
    auto gold = [](Color c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.45f; };
    e2e::Frame playing = e2e::Capture("first_level_lesson");
    ASSERT_TRUE(gold(playing.At(at))) << e2e::Describe(playing.At(at));
    for (const char* line : {"tap 0 0", "settle", "tap 1 0", "settle", "tap 2 0", "settle", "settle"})
        Do(line);
    e2e::Frame won = e2e::Capture("first_level_won");
    // The whole patch must be free of gold, so even an edge of the button showing through fails.
    EXPECT_EQ(won.Count(at, 6, gold), 0)
        << "the lesson's GOT IT over the win screen: " << e2e::Describe(won.At(at));
    engine::GameObject* next = nullptr;
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o->name() == "btn_continue" && o->activeInHierarchy())
            next = o;
    }
    ASSERT_NE(next, nullptr);
    engine::Vector2 button = next->GetComponent<engine::Image>()->screenRect().center();
    // Screen y grows upward, so this reads 12 pixels above the button's centre. Green there shows
    // that the win screen is really up, not merely that the lesson is gone.
    EXPECT_TRUE(e2e::Dominant(won.At(button.x, button.y + 12), 1))
        << e2e::Describe(won.At(button.x, button.y + 12));
}

// Switches off everything but the result screens and the interface drawn over them (the coin
// counter, the fade, the pointer): the board, its labels, and the praise, banner and lessons.
void LeaveOnlyTheResults() {
    // The objects are gathered first and switched off afterwards, so the world's list is not being
    // walked while SetActive runs.
    std::vector<engine::GameObject*> off;
    for (engine::GameObject* o : engine::World::Get().objects()) {
        // Roots are enough, since switching one off takes its children out of the hierarchy too.
        if (o->transform().parent() != nullptr || !o->activeSelf())
            continue;
        const std::string& name = o->name();
        // These stay because the scene behind must look the same in both captures; without them
        // the difference would measure the missing light or ground instead of the board.
        if (name == "Main Camera" || name == "Directional Light" || name == "Ground")
            continue;
        // This root also carries interface that has to stay, so just its "UI Canvas" child goes.
        if (name == "Interface") {
            engine::Transform* game = o->transform().Find("UI Canvas");
            ASSERT_NE(game, nullptr);
            off.push_back(&game->gameObject());
            continue;
        }
        auto* canvas = o->GetComponent<engine::Canvas>();
        // Canvases drawn on the screen are kept. A world-space canvas belongs to the board and
        // goes with it.
        if (canvas != nullptr && canvas->renderMode != engine::Canvas::RenderMode::WorldSpace)
            continue;
        off.push_back(o);
    }
    for (engine::GameObject* o : off) o->SetActive(false);
}

// The lose screen is captured twice, first over the full scene and then with the board switched
// off. Whatever differs between the two frames is the board showing through, so the size of the
// difference measures how well it is dimmed.
TEST_F(Screens, TheLoseScreenDimsTheBoardAndNothingOfItComesInFront) {
    Start("lose", "lose_with_counts.json", 5);
    // RED takes the one red item in front, PURPLE two purple ones; with four waiting, none can go on.
    for (const char* line :
         {"tap 0 0", "settle", "tap 1 0", "settle", "tap 2 0", "settle", "tap 3 0", "settle", "run 1"})
        Do(line);
    ASSERT_TRUE(StandardAssets::PanelManager::manager->Shown(StandardAssets::PanelType::lose));
    int counts = 0;
    // An empty slot has a null myObj. The counts must be up, or the test would not show that they
    // stay behind the screen.
    for (SlotObject* slot : GameManager::instance->slots) {
        ClickableObject* s = slot->myObj;
        if (s != nullptr && s->countText != nullptr && s->countText->gameObject().activeInHierarchy())
            ++counts;
    }
    EXPECT_EQ(counts, 2) << "the waiting stickmen's counts should be up";
    // A praise popping up as the screen shows stays behind it too.
    ASSERT_NE(FeedbackScript::Instance, nullptr);
    FeedbackScript::Instance->StartFeedback("GREAT!", ColorType::White);
    // Gives the praise time to appear before the capture.
    Do("run 0.2");

    e2e::Frame shown = e2e::Capture("lose_screen");
    auto rectOf = [](const char* name) {
        engine::GameObject* o = engine::GameObject::Find(name);
        // A name that finds nothing gives an empty rectangle, so a missing reason text fails the
        // width check below.
        return o != nullptr ? o->GetComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
    };
    engine::Rect failed = rectOf("txt_failed"), reason = rectOf("txt_reason"), retry = rectOf("btn_retry");
    ASSERT_GT(reason.width, 0.0f);
    LeaveOnlyTheResults();
    e2e::Frame alone = e2e::Capture("lose_screen_alone");
    // How much of what lies behind shows through, at worst, over the whole screen and in the texts.
    auto worstIn = [&](engine::Rect r) {
        float worst = 0;
        // The rectangle is clamped to the frame, so one reaching past the edge reads no pixels
        // outside it.
        for (int y = std::max(0, static_cast<int>(r.y));
             y < std::min(shown.height, static_cast<int>(r.yMax())); ++y) {
            for (int x = std::max(0, static_cast<int>(r.x));
                 x < std::min(shown.width, static_cast<int>(r.xMax())); ++x) {
                Color a = shown.At(static_cast<float>(x), static_cast<float>(y));
                Color b = alone.At(static_cast<float>(x), static_cast<float>(y));
                // The largest difference in any one channel counts, not an average, so a single
                // bright spot is enough. For example (0.30, 0.20, 0.10) against (0.22, 0.20, 0.15)
                // gives 0.08.
                worst = std::max({worst, std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
            }
        }
        return worst;
    };
    float screen = worstIn({0, 0, static_cast<float>(shown.width), static_cast<float>(shown.height)});
    std::cout << "behind the lose screen, at worst: " << screen
              << " of full scale; in its texts: " << worstIn(failed) << ", " << worstIn(reason) << "\n";
    EXPECT_LE(screen, 0.2f) << "the board is not dimmed behind the lose screen";
    // The lower bound guards the comparison itself: two equal frames, as when nothing was switched
    // off, would pass the upper bound with 0.
    EXPECT_GT(screen, 0.02f) << "the board should still show through, dimmed";
    // The limit is tighter here than for the whole screen, because the texts and the button must
    // stay readable.
    for (engine::Rect r : {failed, reason, retry})
        EXPECT_LE(worstIn(r), 0.16f) << "something shows over a text or the button";
}

// The panel is opened in a development build, then its camera list, and the frame is checked for
// both the panel's button and the list lying over the rows.
TEST_F(Screens, TheDeveloperPanelOpensFromItsButton) {
    Start("dev", "single.json", 4, true);
    Do("click btn_dev");
    Do("click cameraType");
    Do("run 0.3");
    e2e::Frame frame = e2e::Capture("developer_panel");
    auto find = [](const std::string& name) -> engine::GameObject* {
        for (engine::GameObject* o : engine::World::Get().objects()) {
            if (o->name() == name && o->activeInHierarchy())
                return o;
        }
        return nullptr;
    };
    engine::GameObject* apply = find("btn_devApply");
    ASSERT_NE(apply, nullptr);
    engine::Vector2 at = apply->GetComponent<engine::Image>()->screenRect().center();
    EXPECT_TRUE(e2e::Dominant(frame.At(at.x, at.y + 12), 1)) << e2e::Describe(frame.At(at.x, at.y + 12));
    // The camera list is open over the rows below it, its items light on the dark panel.
    engine::GameObject* item = find("cameraType_3");
    ASSERT_NE(item, nullptr);
    engine::Rect r = item->GetComponent<engine::Image>()->screenRect();
    // Sampled at 85% of the width, toward the right end of the item. A sum above 2.6 out of 3 is
    // close to white.
    Color inside = frame.At(r.x + r.width * 0.85f, r.center().y);
    EXPECT_GT(inside.r + inside.g + inside.b, 2.6f) << e2e::Describe(inside);
    // The same row, but 10 pixels from the window's left edge, where the panel itself shows.
    Color back = frame.At(10, r.center().y);
    EXPECT_LT(back.r + back.g + back.b, 0.8f) << e2e::Describe(back);
}

// Pressing the key twice must give two files with rising numbers, the second not overwriting the
// first.
TEST_F(Screens, TheScreenshotKeyWritesTheNextFile) {
    engine::sdl::SdlBackend backend;
    backend.SetCapture([](const std::filesystem::path& path) { return e2e::Window()->SavePng(path); });
    // Installed before Start so that the game already runs on this backend when the key is
    // pressed.
    engine::Backend::SetCurrent(&backend);
    Start("shot", "single.json", 4, true);
    Do("key s");
    Do("key s");
    // The backend is a local of this test, so the global pointer is cleared before it goes out of
    // scope.
    engine::Backend::SetCurrent(nullptr);
    std::filesystem::path folder = dataDir_ / "SA" / "Screenshots";
    EXPECT_TRUE(std::filesystem::exists(folder / "ShelfCrew_0.png"));
    ASSERT_TRUE(std::filesystem::exists(folder / "ShelfCrew_1.png"));
    std::ifstream in(folder / "ShelfCrew_1.png", std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // A PNG file begins with a byte that is not text, followed by the letters PNG, so the
    // comparison starts at the second byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(folder / "ShelfCrew_1.png"), 1000u);
}

TEST_F(Screens, TheWindowsSafeAreaKeepsTheTopBarClearOfANotch) {
    engine::sdl::SdlWindow* window = e2e::Window();
    // The insets are 60 pixels at the top and 30 at the bottom. With y growing upward the safe
    // area starts at 30 and loses 90 in height. They are set before Start so that the interface is
    // laid out within them.
    window->SetSafeAreaInsets({0, 60, 0, 30});
    engine::Rect safe = engine::Screen::safeArea();
    EXPECT_EQ(safe.y, 30);
    EXPECT_EQ(safe.height, static_cast<float>(engine::Screen::height() - 90));
    Start("safe", "single.json", 4);
    engine::GameObject* level = nullptr;
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o->name() == "pan_level")
            level = o;
    }
    ASSERT_NE(level, nullptr);
    engine::Rect label = level->GetComponent<engine::RectTransform>()->screenRect();
    // The insets are put back before the label is judged, since the window is shared with the
    // other tests. The safe rectangle was copied earlier and still holds the notched values.
    window->SetSafeAreaInsets({});
    EXPECT_LE(label.yMax(), safe.yMax() + 0.5f) << "the level label stays under the notch";
    // Staying below the notch is not enough: the label must also be within 80 pixels of it, still
    // at the top.
    EXPECT_GT(label.yMax(), safe.yMax() - 80);
}

// Returns the first match that is active, passing over inactive objects of the same name. Null
// therefore means "not showing", which some tests expect.
engine::GameObject* Active(const std::string& name) {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o->name() == name && o->activeInHierarchy())
            return o;
    }
    return nullptr;
}

// The cap on blue keeps white out: (1, 1, 1) passes on red and green but fails on blue.
bool Gold(Color c) {
    return c.r > 0.8f && c.g > 0.6f && c.b < 0.45f;
}

engine::Text* UndoPriceText() {
    return UndoHistory::instance != nullptr ? UndoHistory::instance->txt_price : nullptr;
}

// The board is printed as JSON before a tap and again after the undo, and the two must match. The
// picture is checked as well, since the state could be right while the stickmen are drawn
// elsewhere.
TEST_F(Screens, TheUndoButtonShowsItsPriceAndTheBoardItTakesBack) {
    Start("undo", "undo_holding.json", 3);
    Do("click btn_close");  // the hidden stickman's lesson
    Do("settle");
    engine::GameObject* button = Active("btn_undo");
    ASSERT_NE(button, nullptr);
    Do("tap 0 0");
    Do("settle");
    Do("state");
    // out_ collects everything printed so far, so this copy also marks where later output begins.
    const std::string before = out_.str();
    Do("tap 1 0");  // the green stickman empties a shelf and its column moves up
    Do("settle");
    Do("undo");
    Do("settle");
    ASSERT_NE(UndoPriceText(), nullptr);
    EXPECT_EQ(UndoPriceText()->text, "10");
    e2e::Frame frame = e2e::Capture("undo_restored");
    // The price in gold on the button, the button's own dark blue around it.
    engine::Rect r = button->GetComponent<engine::RectTransform>()->screenRect();
    // A quarter of the way up the button, where the price stands.
    EXPECT_GT(frame.Count({r.center().x, r.y + r.height * 0.25f}, 10, Gold), 8);
    EXPECT_FALSE(Gold(frame.At(r.x + 6, r.center().y)));
    // The red stickman waits in the first slot again, holding its apple; the green one stands
    // in the grid again.
    ASSERT_NE(GameManager::instance->slots[0]->myObj, nullptr);
    EXPECT_EQ(GameManager::instance->slots[0]->myObj->myColor, Colors::RED);
    engine::Vector3 red = engine::Camera::main()->WorldToScreenPoint(
        GameManager::instance->slots[0]->myObj->transform().position() + engine::Vector3(0, 1.0f, 0));
    EXPECT_TRUE(e2e::Dominant(frame.At(red), 0)) << e2e::Describe(frame.At(red));
    ASSERT_EQ(GameManager::GetBottomObjects().size(), 3u);
    Do("state");
    std::string lines = out_.str();
    auto board = [](const std::string& line) {
        nlohmann::json s = nlohmann::json::parse(line);
        // Just these three parts are compared, so other fields of the state may differ after an
        // undo.
        return nlohmann::json{{"slots", s["slots"]}, {"grid", s["grid"]}, {"shelves", s["shelves"]}};
    };
    // This is all the text printed since the first state. It is parsed as one JSON value, so the
    // tap, the settling and the undo must print nothing themselves.
    const std::string restored = lines.substr(before.size());
    // Takes the last line of the earlier output. The search starts at size - 2 to step over the
    // final newline: in "a\nb\n" it finds the newline at 1 and gives "b\n". With a single line
    // nothing is found, and npos + 1 wraps to 0, the start.
    const std::string first = before.substr(before.rfind('\n', before.size() - 2) + 1);
    EXPECT_EQ(board(restored), board(first));
}

TEST_F(Screens, TheLevelMapShowsTheLevelsReachedOnAPhone) {
    Start("map", std::nullopt, 9);
    engine::GameObject* open = Active("btn_levels");
    ASSERT_NE(open, nullptr);
    engine::Rect button = open->GetComponent<engine::Image>()->screenRect();
    EXPECT_GE(button.width, 44) << "on a 360-px-wide window a pixel is a CSS pixel";
    EXPECT_GE(button.height, 44);
    Do("click btn_levels");
    Do("run 0.3");
    e2e::Frame frame = e2e::Capture("level_map");
    // Start was given index 9, so levels 1 to 9 count as won and 10 is the one reached.
    for (int level = 1; level <= 10; ++level) {
        engine::GameObject* cell = Active("btn_level_" + std::to_string(level));
        ASSERT_NE(cell, nullptr) << level;
        engine::Rect r = cell->GetComponent<engine::Image>()->screenRect();
        EXPECT_GE(r.width, 44) << level;
        // Beside the number: gold for the level reached, green for the levels won.
        engine::Vector2 face{r.x + r.width * 0.15f, r.center().y};
        if (level == 10) {
            EXPECT_TRUE(Gold(frame.At(face))) << e2e::Describe(frame.At(face));
        } else {
            EXPECT_TRUE(e2e::Dominant(frame.At(face), 1)) << level << " " << e2e::Describe(frame.At(face));
        }
    }
    // The map must not offer a level beyond the one reached.
    EXPECT_EQ(Active("btn_level_11"), nullptr);
}

TEST_F(Screens, AReplayedLevelsWinScreenShowsNoCoins) {
    // Where the reward coin and its "+5" stand on the win screen.
    auto reward = [] {
        engine::Rect win = Active("pan_win")->GetComponent<engine::RectTransform>()->screenRect();
        // Offsets are in units of a 720-wide layout: on a 360-pixel window a unit is 0.5, so the
        // point lies 25 pixels left of the middle. The win panel must be showing when this is
        // called, as its rectangle is read live.
        float unit = static_cast<float>(engine::Screen::width()) / 720;
        return engine::Vector2{win.x + win.width * 0.5f - 50 * unit, win.y + win.height * 0.46f};
    };
    auto winLevelOne = [this] {
        for (const char* line : {"tap 0 0", "settle", "tap 1 0", "settle", "tap 2 0", "settle", "settle"})
            Do(line);
    };
    Start("replay", std::nullopt, 0);
    winLevelOne();
    ASSERT_NE(Active("pan_win"), nullptr);
    e2e::Frame first = e2e::Capture("first_win_coins");
    // Finding the coin on the first win proves that the sampled point is right; without it, the
    // zero on the replay could come from looking in the wrong place.
    ASSERT_GT(first.Count(reward(), 10, Gold), 40) << "the first win shows its coin";
    Do("click btn_continue");
    Do("settle");
    // After the first win the game has moved on, so level 1 is opened again through the map.
    Do("click btn_levels");
    Do("click btn_level_1");
    Do("settle");
    winLevelOne();
    ASSERT_NE(Active("pan_win"), nullptr);
    e2e::Frame replay = e2e::Capture("replay_win_no_coins");
    EXPECT_EQ(replay.Count(reward(), 10, Gold), 0) << e2e::Describe(replay.At(reward()));
    engine::GameObject* next = Active("btn_continue");
    ASSERT_NE(next, nullptr);
    engine::Vector2 at = next->GetComponent<engine::Image>()->screenRect().center();
    // The green button shows that the win screen was drawn, so the missing coin is not just a
    // missing screen.
    EXPECT_TRUE(e2e::Dominant(replay.At(at.x, at.y + 12), 1)) << e2e::Describe(replay.At(at.x, at.y + 12));
}

}  // namespace

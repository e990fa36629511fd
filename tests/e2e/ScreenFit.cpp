// The board fits the screen: at 9:16, 9:19.5, 9:20 and 3:4 (and in a landscape window) the
// projected bounds of every board object of the first stage lie on the screen and below the top
// bar, the top bar keeps a sane share of the height, and the undo button covers nothing that can
// be tapped. With SHELF_E2E_DUMP the frames are kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "RenderHarness.h"
#include "app/driver/GameSession.h"
#include "board/BorderManager.h"
#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "data/SaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

using engine::Vector3;

namespace {

struct Shape {
    const char* name;
    int width, height;
    /// A board under tests/fixtures/levels: the widest and deepest, one with two stages, a VeryHard one.
    const char* board;
    /// Shares of the width, and of the height under the top bar, the board must span at least:
    /// taller phones keep the board's width and so leave height over, wider screens its height.
    float minWidth, minHeight;
    /// A phone's notch and home bar, in pixels kept clear at the top and the bottom.
    int notch = 0, homeBar = 0;
};
std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << s.name;
}

// The lowest edge of the interface along the top of the screen, in pixels from the bottom.
float TopBarBottom(std::string* parts) {
    float bottom = static_cast<float>(engine::Screen::height());
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o == nullptr || !o->activeInHierarchy())
            continue;
        const std::string& n = o->name();
        if (n != "pan_level" && n != "pan_coins" && n != "btn_settings" && n != "img_hard" &&
            n != "img_veryhard" && n != "pan_stages")
            continue;
        auto* rect = o->GetComponent<engine::RectTransform>();
        if (rect == nullptr)
            continue;
        bottom = std::min(bottom, rect->screenRect().y);
        *parts += n + " ";
    }
    return bottom;
}

std::vector<engine::GameObject*> BoardObjects() {
    std::vector<engine::GameObject*> out;
    for (ShelfObject* shelf : GameManager::GetTopObjects()) out.push_back(&shelf->gameObject());
    for (ClickableObject* stickman : GameManager::GetBottomObjects()) out.push_back(&stickman->gameObject());
    for (SlotObject* slot : GameManager::instance->slots) out.push_back(&slot->gameObject());
    if (BorderManager::instance != nullptr) {
        out.push_back(BorderManager::instance->left.front());
        out.push_back(BorderManager::instance->right.front());
    }
    return out;
}

// The screen points of the corners of a board object's drawn parts, each with the part's name.
std::vector<std::pair<Vector3, std::string>> ScreenCorners(const engine::Camera& camera,
                                                           engine::GameObject& object) {
    std::vector<std::pair<Vector3, std::string>> corners;
    for (engine::MeshRenderer* r : object.GetComponentsInChildren<engine::MeshRenderer>(false)) {
        if (!r->visible())
            continue;
        engine::Mesh::Bounds b = r->worldBounds();
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 p((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                      (corner & 4) ? b.max.z : b.min.z);
            corners.emplace_back(camera.WorldToScreenPoint(p), r->gameObject().name());
        }
    }
    return corners;
}

// The screen rectangle a board object's drawn parts cover.
engine::Rect ScreenBounds(const engine::Camera& camera, engine::GameObject& object) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& [q, part] : ScreenCorners(camera, object)) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The undo button lies whole on the screen, a thumb's size, over no slot and no stickman that can
// be tapped (the front row).
void ExpectUndoButtonClearOfTheTaps(const engine::Camera& camera, const char* shape) {
    engine::RectTransform* undo = nullptr;
    engine::RectTransform* gear = nullptr;
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o == nullptr || !o->activeInHierarchy())
            continue;
        if (o->name() == "btn_undo")
            undo = o->GetComponent<engine::RectTransform>();
        if (o->name() == "btn_settings")
            gear = o->GetComponent<engine::RectTransform>();
    }
    ASSERT_NE(undo, nullptr) << shape;
    ASSERT_NE(gear, nullptr) << shape;
    const engine::Rect b = undo->screenRect();
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    EXPECT_TRUE(b.x >= 0 && b.x + b.width <= w && b.y >= 0 && b.y + b.height <= h) << shape;
    // A thumb's size, as the bar's other buttons have it on this screen.
    const engine::Rect g = gear->screenRect();
    EXPECT_GE(std::min(b.width, b.height), std::min(g.width, g.height)) << shape << ": smaller than the gear";
    std::vector<engine::GameObject*> taps;
    for (ClickableObject* stickman : GameManager::GetBottomObjects()) {
        if (stickman->myCoor.y == 0)
            taps.push_back(&stickman->gameObject());
    }
    for (SlotObject* slot : GameManager::instance->slots) taps.push_back(&slot->gameObject());
    for (engine::GameObject* tap : taps) {
        const engine::Rect r = ScreenBounds(camera, *tap);
        const bool apart =
            r.x + r.width <= b.x || b.x + b.width <= r.x || r.y + r.height <= b.y || b.y + b.height <= r.y;
        EXPECT_TRUE(apart) << shape << ": the undo button covers " << tap->name();
    }
}

class ScreenFit : public ::testing::TestWithParam<Shape> {
protected:
    void TearDown() override {
        GameSession::ResetProcess();
        if (auto* window = e2e::Window())
            window->SetSafeAreaInsets({});  // as the other tests draw

        std::filesystem::remove_all(dataDir_);
    }
    std::filesystem::path dataDir_;
};

TEST_P(ScreenFit, BoardBelowTheTopBarAndOnTheScreen) {
    const Shape& shape = GetParam();
    engine::sdl::SdlWindow* window = e2e::WindowOfSize(shape.width, shape.height);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(engine::Screen::width(), shape.width);
    ASSERT_EQ(engine::Screen::height(), shape.height);
    window->SetSafeAreaInsets({0, shape.notch, 0, shape.homeBar});
    GameSession::ResetProcess();
    engine::Log::SetEcho(false);
    dataDir_ = std::filesystem::temp_directory_path() / ("shelfcrew-fit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    GameSession session;
    SessionOptions options;
    options.assets = std::filesystem::path(SHELF_SOURCE_DIR) / "assets";
    options.dataDir = dataDir_;
    options.levelFile =
        std::filesystem::path(SHELF_SOURCE_DIR) / "tests" / "fixtures" / "levels" / shape.board;
    ASSERT_EQ(session.Prepare(options), "");
    session.Boot([](StandardAssets::SaveData& save) {
        save.level = 38;
        save.privacyPolicyAccepted = true;
        for (const auto* member :
             {"tutChainedShelf", "tutHiddenShelf", "tutHiddenStickman", "tutIcedStickman",
              "tutChainedStickman", "tutBlue", "tutYellow", "tutPurple", "tutPink", "tutBrown"})
            save.SetByName(member, "true");
    });
    ASSERT_TRUE(session.RunUntilPlayable(20));
    for (int i = 0; i < 120; ++i) session.Step();  // past the difficulty banner
    e2e::Capture(std::string("fit_") + shape.name);

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    std::string parts;
    float barBottom = TopBarBottom(&parts);
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    ASSERT_LT(barBottom, h) << "no top bar found";
    EXPECT_GT(barBottom, h * 0.8f) << "the top bar (" << parts << ") takes more than a fifth of the screen";

    float lowest = h, highest = 0, left = w, right = 0;
    int checked = 0;
    for (engine::GameObject* object : BoardObjects()) {
        for (const auto& [s, part] : ScreenCorners(*camera, *object)) {
            lowest = std::min(lowest, s.y);
            highest = std::max(highest, s.y);
            left = std::min(left, s.x);
            right = std::max(right, s.x);
            EXPECT_TRUE(s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= barBottom)
                << object->name() << "/" << part << " reaches (" << s.x << ", " << s.y << ") on a " << w
                << "x" << h << " screen whose top bar ends at " << barBottom;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    ExpectUndoButtonClearOfTheTaps(*camera, shape.name);
    EXPECT_GT(right - left, w * shape.minWidth) << shape.name << ": the board leaves the sides empty";
    EXPECT_GT(highest - lowest, barBottom * shape.minHeight)
        << shape.name << ": the board leaves the screen empty";
    std::cout << shape.name << ": board x " << left / w << ".." << right / w << ", y " << lowest / h << ".."
              << highest / h << ", top bar from " << barBottom / h << "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenFit,
    // Sizes that fit the test display (1080 x 1920 under Xvfb).
    ::testing::Values(Shape{"9x16", 540, 960, "fit_widest.json", 0.9f, 0.85f},
                      Shape{"9x16_two_stages", 540, 960, "fit_two_stages.json", 0.8f, 0.8f},
                      Shape{"9x16_very_hard", 540, 960, "fit_very_hard.json", 0.9f, 0.8f},
                      Shape{"9x16_full_hd", 1080, 1920, "fit_widest.json", 0.9f, 0.85f},
                      Shape{"9x19_5", 540, 1170, "fit_widest.json", 0.9f, 0.68f},
                      Shape{"9x19_5_notch", 540, 1170, "fit_widest.json", 0.9f, 0.68f, 66, 34},
                      Shape{"9x20", 540, 1200, "fit_widest.json", 0.9f, 0.66f},
                      Shape{"3x4", 720, 960, "fit_widest.json", 0.65f, 0.85f},
                      Shape{"landscape", 960, 540, "fit_widest.json", 0.25f, 0.85f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

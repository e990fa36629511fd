// The real game content drawn in the window: the front-row stickmen show their colours where the
// camera projects them, the slot row and the shelves are on screen, and the coin pill holds its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "RenderHarness.h"
#include "app/driver/GameSession.h"
#include "board/ClickableObject.h"
#include "board/CoinScript.h"
#include "board/GameManager.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "data/SaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// Same hue and saturation whatever the light: both colours scaled to a brightest channel of 1.
bool SameHue(Color seen, Color material, float tolerance) {
    // Dividing by the brightest channel removes the light's strength: (0.4, 0.2, 0.1) and (0.8,
    // 0.4, 0.2) both become (1, 0.5, 0.25).
    float a = std::max({seen.r, seen.g, seen.b}), b = std::max({material.r, material.g, material.b});
    // A nearly black colour has no dependable hue, and dividing by its brightest channel could
    // mean dividing by zero. The -1 colour of a point outside the frame is refused here as well.
    if (a <= 0.05f || b <= 0.05f)
        return false;
    return e2e::Near(Color(seen.r / a, seen.g / a, seen.b / a),
                     Color(material.r / b, material.g / b, material.b / b), tolerance);
}

// The largest gap in a single channel, so a change in one channel is not averaged away: (0.5, 0.5,
// 0.5) against (0.5, 0.5, 0.6) gives 0.1. Alpha is ignored.
float Difference(Color a, Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// Boots the game from a clean data directory with a fixed seed and steps it until it is playable,
// so each test starts with a board already on screen and the main camera at hand.
class GameBoard : public ::testing::Test {
protected:
    void SetUp() override {
        GameSession::ResetProcess();
        ASSERT_NE(e2e::Window(), nullptr);
        engine::Log::SetEcho(false);
        dataDir_ = std::filesystem::temp_directory_path() / ("shelfcrew-e2e-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        SessionOptions options;
        options.assets = std::filesystem::path(SHELF_SOURCE_DIR) / "assets";
        options.dataDir = dataDir_;
        // Fixed, so that what the session draws from its seed does not vary between runs.
        options.seed = 7;
        ASSERT_EQ(session_.Prepare(options), "");
        session_.Boot([](StandardAssets::SaveData& save) { save.privacyPolicyAccepted = true; });
        ASSERT_TRUE(session_.RunUntilPlayable(20)) << "the game scene never became playable";
        for (int i = 0; i < 30; ++i) session_.Step();
        camera_ = engine::Camera::main();
        ASSERT_NE(camera_, nullptr);
    }
    void TearDown() override {
        GameSession::ResetProcess();
        std::filesystem::remove_all(dataDir_);
    }

    GameSession session_;
    std::filesystem::path dataDir_;
    // Belongs to the running scene, not to the fixture, and is null until SetUp has reached a
    // playable game.
    engine::Camera* camera_ = nullptr;
};

TEST_F(GameBoard, FrontRowStickmenWearTheirColours) {
    e2e::Frame frame = e2e::Capture("game_board");
    int checked = 0;
    for (ClickableObject* stickman : GameManager::GetBottomObjects()) {
        // Rows behind the front have y above 0. Hidden stickmen are left out because they do not
        // show their own colour, and one without renderers has nothing to sample.
        if (stickman->myCoor.y > 0 || stickman->isHidden || stickman->stickmanRends.empty())
            continue;
        engine::SkinnedMeshRenderer* torso = stickman->stickmanRends.front();
        ASSERT_NE(torso->material(), nullptr);
        Color material = torso->material()->color;
        Vector3 at = camera_->WorldToScreenPoint(torso->transform().position());
        // A radius of 3 gives 7 x 7 = 49 pixels, of which 12 must match: about a quarter, which
        // leaves room for shading and for a projected point near an edge.
        int matching = frame.Count({at.x, at.y}, 3, [&](Color c) { return SameHue(c, material, 0.2f); });
        EXPECT_GE(matching, 12) << "stickman at (" << stickman->myCoor.x << ", " << stickman->myCoor.y
                                << ") in " << e2e::Describe(material) << " shows "
                                << e2e::Describe(frame.At(at));
        ++checked;
    }
    // Without this the test would pass when the loop skipped every stickman.
    EXPECT_GT(checked, 0) << "no front-row stickman to check";
}

TEST_F(GameBoard, SlotRowAndShelvesAreDrawn) {
    std::vector<Vector3> slotPoints, shelfPoints;
    for (SlotObject* slot : GameManager::instance->slots) {
        if (slot->gameObject().activeInHierarchy())
            slotPoints.push_back(
                camera_->WorldToScreenPoint(slot->model->position() + Vector3(0, 0.1f, -0.4f)));
    }
    std::vector<engine::GameObject*> shelves;
    for (ShelfObject* shelf : GameManager::GetTopObjects()) {
        if (!shelf->gameObject().activeInHierarchy())
            continue;
        // Only shelves active now are remembered, so the second capture differs by exactly the
        // shelves whose points were recorded.
        shelves.push_back(&shelf->gameObject());
        // The front edge of the board, under the items.
        shelfPoints.push_back(
            camera_->WorldToScreenPoint(shelf->transform().TransformPoint({0.8f, 0.05f, -0.44f})));
    }
    ASSERT_FALSE(slotPoints.empty());
    ASSERT_FALSE(shelfPoints.empty());
    e2e::Frame with = e2e::Capture("game_with_props");

    // The points above were projected before this and still fit the second frame, since no step
    // runs in between that could move the camera.
    for (SlotObject* slot : GameManager::instance->slots) slot->gameObject().SetActive(false);
    for (engine::GameObject* shelf : shelves) shelf->SetActive(false);
    e2e::Frame without = e2e::Capture("game_without_props");

    for (const Vector3& p : slotPoints) {
        // A point outside the frame reads as the same -1 colour in both captures, which makes the
        // difference 0 and fails here as well.
        EXPECT_GT(Difference(with.At(p), without.At(p)), 0.04f)
            << "slot at (" << p.x << ", " << p.y << "): " << e2e::Describe(with.At(p));
        EXPECT_GT(p.y, 0);
        EXPECT_LT(p.y, static_cast<float>(e2e::kHeight));
    }
    for (const Vector3& p : shelfPoints) {
        Color wood = with.At(p);
        EXPECT_GT(Difference(wood, without.At(p)), 0.04f) << "shelf at (" << p.x << ", " << p.y << ")";
        // Wood is told from a grey or blue surface by red leading blue by more than 0.1.
        EXPECT_GT(wood.r, wood.b + 0.1f) << "wooden: " << e2e::Describe(wood);
    }
}

// The counter's pill holds a six-digit balance at full size; a longer one shrinks to fit.
TEST_F(GameBoard, CoinCounterFitsSixDigits) {
    engine::Text* text = engine::GameObject::Find("txt_coins")->GetComponent<engine::Text>();
    // The room is the text's own rectangle in its local units, the same units in which Measure
    // reports a width.
    Vector2 room = text->rectTransform()->rect().size();
    for (int coins : {999999, 99999999}) {
        // The balance is written straight into the save, so Refresh has to be called for the
        // counter to pick it up before its size is read.
        StandardAssets::SA::SaveData.coins = coins;
        CoinScript::instance->Refresh();
        int size = text->resolvedFontSize();
        // Only the six-digit balance must keep the maximum size; the eight-digit one may resolve
        // to a smaller size as long as it fits.
        if (coins == 999999) {
            EXPECT_EQ(size, text->maxFontSize);
        }
        EXPECT_LE(text->Measure(size).x, room.x) << coins;
    }
    // No pixel is checked here; the capture leaves a picture to look at when SHELF_E2E_DUMP is
    // set.
    e2e::Capture("coin_pill_eight_digits");
}

}  // namespace

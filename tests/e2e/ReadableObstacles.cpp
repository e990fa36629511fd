// Obstacles a player reads on a phone, measured on the frame drawn 360 pixels wide (a phone's CSS
// width): the link of a chained pair is at least 3 pixels thick, in proportion to the stickmen,
// light in a dark rim and unlike both stickmen; a hidden shelf wears its own grey, strapped cover
// with a white question mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "RenderHarness.h"
#include "app/driver/GameSession.h"
#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/ShelfObject.h"
#include "data/GameContent.h"
#include "data/SaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/ColorScience.h"
#include "engine/render/Camera.h"

using engine::Color;
using engine::ColorScience;
using engine::Vector3;

namespace {

// Boots the real game on one fixture level per test and measures the frame it draws, in screen
// pixels. SetUp sizes the shared window and clears old state; Play then has to run before a test
// looks for objects or the main camera, since both come from the booted session. The chain test
// captures the same moment twice, with and without the chain, and takes the pixels that differ as
// the chain. The shelf test projects world points on the cover and samples the frame there.
// Luminance and PixelsAcross turn colours and world lengths into the numbers compared.
class ReadableObstacles : public ::testing::Test {
protected:
    void SetUp() override {
        // The window is shared by the whole process and may have been left at another size, while
        // the pixel limits below only mean something at 360 wide.
        ASSERT_NE(e2e::WindowOfSize(e2e::kWidth, e2e::kHeight), nullptr);
        GameSession::ResetProcess();
        engine::Log::SetEcho(false);
        dataDir_ =
            std::filesystem::temp_directory_path() / ("shelfcrew-obstacles-" + std::to_string(::getpid()));
        // The process id keeps parallel runs apart, but ids are reused, so a directory left behind
        // under the same name is removed before a save in it can be read.
        std::filesystem::remove_all(dataDir_);
    }
    void TearDown() override {
        // googletest runs this even when a fatal assertion ended SetUp or the test early, so the
        // next test starts from a reset process in either case.
        GameSession::ResetProcess();
        std::filesystem::remove_all(dataDir_);
    }
    void Play(const std::string& fixture) {
        SessionOptions options;
        options.assets = std::filesystem::path(SHELF_SOURCE_DIR) / "assets";
        options.dataDir = dataDir_;
        options.levelFile =
            std::filesystem::path(SHELF_SOURCE_DIR) / "tests" / "fixtures" / "levels" / fixture;
        ASSERT_EQ(session_.Prepare(options), "");
        // The callback edits the save during boot. SetByName takes both the member and its value
        // as text, so a renamed save field is not caught by the compiler here.
        session_.Boot([](StandardAssets::SaveData& save) {
            save.level = 30;
            save.privacyPolicyAccepted = true;
            for (const char* member :
                 {"tutChainedShelf", "tutHiddenShelf", "tutHiddenStickman", "tutIcedStickman",
                  "tutChainedStickman", "tutBlue", "tutYellow", "tutPurple", "tutPink", "tutBrown"})
                save.SetByName(member, "true");
        });
        ASSERT_TRUE(session_.RunUntilPlayable(20));
        // Sixty more steps follow the first playable moment, so the captures show a later state of
        // the level than its very first one.
        for (int i = 0; i < 60; ++i) session_.Step();
    }

    // Destroyed with the fixture, which is after TearDown has reset the process and deleted
    // dataDir_.
    GameSession session_;
    std::filesystem::path dataDir_;
};

// Weighs the channels by the Rec. 709 factors, straight on the drawn values without linearising
// them: black gives 0, white 1, pure green about 0.72 and pure blue about 0.07.
float Luminance(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Screen width in pixels of a world length lying across the view at `at`.
float PixelsAcross(Vector3 at, float length) {
    // Projects the two ends of a segment centred on `at` and lying along the camera's right axis,
    // so both ends share one depth and perspective does not skew the length. A length of 0.44
    // becomes two points 0.22 to either side.
    engine::Camera* camera = engine::Camera::main();
    Vector3 right = camera->transform().right() * (length / 2);
    return std::fabs(camera->WorldToScreenPoint(at + right).x - camera->WorldToScreenPoint(at - right).x);
}

TEST_F(ReadableObstacles, AChainedPairsLinkIsPlainlyVisibleAtPhoneSize) {
    Play("pair_right.json");
    ClickableObject* left = nullptr;
    for (ClickableObject* s : GameManager::GetBottomObjects()) {
        // Only the front row, y == 0, counts, and only the half whose partner stands to its right;
        // the code below relies on `left` having the smaller screen x.
        if (s->isChained == ChainDirection::RIGHT && s->myCoor.y == 0)
            left = s;
    }
    ASSERT_NE(left, nullptr);
    ClickableObject* right = left->chainedObj;
    ASSERT_NE(right, nullptr);

    e2e::Frame with = e2e::Capture("chain_link_360");
    for (ClickableObject* s : {left, right}) {
        // The link may be held by either stickman and on either side, so all four pointers are
        // tried; a side without a chain is null.
        for (engine::GameObject* chain : {s->rightChainObj, s->leftChainObj}) {
            if (chain != nullptr)
                chain->SetActive(false);
        }
    }
    // Capture renders without stepping the session, so nothing has moved since the first frame and
    // a changed pixel is due to the hidden chain.
    e2e::Frame without = e2e::Capture("chain_link_360_without");

    engine::Camera* camera = engine::Camera::main();
    Vector3 waistA = left->transform().position() + Vector3(0, 1.0f, 0);
    Vector3 waistB = right->transform().position() + Vector3(0, 1.0f, 0);
    Vector3 a = camera->WorldToScreenPoint(waistA), b = camera->WorldToScreenPoint(waistB);
    // Measured in the gap between the two stickmen's arms, where nothing else stands.
    const float scale = left->transform().lossyScale().x;
    float torso = PixelsAcross(waistA, 0.44f * scale);
    float arms = PixelsAcross(waistA, 0.76f * scale);
    // From the outer edge of the left one's arm to that of the right one's. With centres at 100
    // and 160 and arms 40 px wide the range is 120 to 140, which is 21 columns.
    int x0 = static_cast<int>(a.x + arms / 2), x1 = static_cast<int>(b.x - arms / 2);
    ASSERT_GT(x1 - x0, 4) << "the stickmen stand too close to measure between them";
    // The link's pixels: changed by the chain, grey to white (not the near-black rim, not a
    // stickman's colour). Its thickness at a pixel is the shorter of its runs across and down there.
    int top = static_cast<int>(std::max(a.y, b.y)) + 40, bottom = static_cast<int>(std::min(a.y, b.y)) - 40;
    auto link = [&](int x, int y) {
        Color c = with.At(static_cast<float>(x), static_cast<float>(y));
        // The gap between the strongest and weakest channel is near 0 for a grey. A pixel of (0.8,
        // 0.8, 0.75) has a spread of 0.05 and passes; a saturated body colour does not.
        float spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        return !e2e::Near(c, without.At(static_cast<float>(x), static_cast<float>(y)), 0.1f) &&
               Luminance(c) > 0.3f && spread < 0.1f;
    };
    // Counts the unbroken link pixels through (x, y) along one direction, both ways, with the
    // start itself counted once. It ends at the frame's edge too: there both frames return the
    // same out-of-range colour, so `link` is false.
    auto run = [&](int x, int y, int dx, int dy) {
        int n = 1;
        for (int i = 1; link(x + i * dx, y + i * dy); ++i) ++n;
        for (int i = 1; link(x - i * dx, y - i * dy); ++i) ++n;
        return n;
    };
    // One entry per link pixel, not per column, so the broad parts of the link weigh more in the
    // median than its thin ends.
    std::vector<int> widths;
    int rim = 0, columns = 0;
    Color linkSum(0, 0, 0, 0);
    for (int x = x0; x <= x1; ++x) {
        bool any = false;
        for (int y = bottom; y <= top; ++y) {
            Color c = with.At(static_cast<float>(x), static_cast<float>(y));
            if (!link(x, y)) {
                // A changed pixel that is too dark for the link belongs to its rim; changed pixels
                // of middling brightness, such as blended edges, count as neither.
                if (!e2e::Near(c, without.At(static_cast<float>(x), static_cast<float>(y)), 0.1f) &&
                    Luminance(c) < 0.12f)
                    ++rim;
                continue;
            }
            any = true;
            linkSum = Color(linkSum.r + c.r, linkSum.g + c.g, linkSum.b + c.b, 1);
            // The smaller run is the thickness whichever way the link lies: a bar 30 px long and 5
            // px high gives 5 at its pixels, not 30.
            widths.push_back(std::min(run(x, y, 1, 0), run(x, y, 0, 1)));
        }
        columns += any ? 1 : 0;
    }
    ASSERT_FALSE(widths.empty()) << "no link drawn between the pair";
    std::sort(widths.begin(), widths.end());
    // The upper median: of four sorted entries it takes the third. The assertion above keeps the
    // index valid and the later division by n away from zero.
    int thickness = widths[widths.size() / 2];
    std::cout << "at " << e2e::kWidth << " px wide: the link is " << thickness << " px thick (median over "
              << widths.size() << " pixels), a torso " << torso << " px wide: " << thickness / torso
              << " of it\n";
    EXPECT_GE(thickness, 3) << "the link is too thin to read on a phone";
    EXPECT_GE(static_cast<float>(thickness) / torso, 0.2f) << "the link is thin beside the stickmen";
    // Whole-number arithmetic rounds the limit down: for 21 columns it is 63 / 4 = 15. The rest
    // may be gaps between links or rim alone.
    EXPECT_GE(columns, (x1 - x0 + 1) * 3 / 4) << "the chain does not span the gap";
    EXPECT_GT(rim, 10) << "the dark rim around the links is missing";

    // Unlike either stickman's body as drawn.
    const float n = static_cast<float>(widths.size());
    Color drawn(linkSum.r / n, linkSum.g / n, linkSum.b / n, 1);
    for (Vector3 body : {a, b}) {
        // Sampled from the frame without the chain, so the link cannot cover the body colour it is
        // compared with; y counts upwards, so this is 4 px above the projected waist.
        Color c = without.At(body.x, body.y + 4);
        // CIEDE2000 measures how different two colours look, which a plain channel difference does
        // not: two colours can be far apart in one channel and still look alike.
        float d = ColorScience::DeltaE2000(drawn, c);
        std::cout << "link " << drawn.ToHex() << " against a body " << c.ToHex() << ": " << d << "\n";
        EXPECT_GE(d, 20.0f) << "the link looks like the stickman it ties";
    }
}

TEST_F(ReadableObstacles, AHiddenShelfWearsItsOwnCover) {
    Play("shelf_covers.json");
    ShelfObject* hidden = nullptr;
    for (ShelfObject* s : GameManager::GetTopObjects()) {
        // A shelf that is also chained is passed over, because its chain could lie across the
        // points sampled below.
        if (s->isHidden && !s->isChained)
            hidden = s;
    }
    ASSERT_NE(hidden, nullptr);
    ASSERT_TRUE(hidden->hiddenObj->activeInHierarchy());
    e2e::Frame frame = e2e::Capture("hidden_shelf_360");
    engine::Camera* camera = engine::Camera::main();
    Vector3 centre = hidden->hiddenObj->transform().position();
    // The side seen lies against the shelf's forward axis, hence the negative step. The points are
    // moved there in the world first, as projecting the centre would sample another pixel under
    // perspective.
    Vector3 face = centre + hidden->transform().forward() * -0.48f;
    // Between a strap and the mark: the cover's own grey, neutral like no item.
    Vector3 plain = camera->WorldToScreenPoint(face + hidden->transform().right() * -0.35f);
    Color cover = frame.At(plain);
    const ObstacleLooks& looks = GameContent::settings.obstacleLooks;
    engine::Lab lab = ColorScience::ToLab(cover);
    std::cout << "cover drawn " << cover.ToHex() << " (authored " << looks.hiddenShelf.ToHex() << ")\n";
    // The length of (a, b) in Lab is the chroma: 0 for a pure grey, growing with saturation
    // whatever the lightness.
    EXPECT_LT(std::hypot(lab.a, lab.b), 8.0f) << "the cover should be a neutral grey: " << cover.ToHex();
    EXPECT_LT(ColorScience::DeltaE2000(cover, looks.hiddenShelf), 15.0f) << cover.ToHex();
    // The white mark and straps show on it.
    Vector3 middle = camera->WorldToScreenPoint(face);
    // A radius of 22 covers 45 x 45 = 2025 pixels around the middle, so more than 30 white ones
    // asks for a visible mark, not for a certain shape.
    int white = frame.Count({middle.x, middle.y}, 22, [](Color c) { return Luminance(c) > 0.85f; });
    EXPECT_GT(white, 30) << "no question mark or straps on the cover";
}

}  // namespace

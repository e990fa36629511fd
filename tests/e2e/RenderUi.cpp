// The UI pass drawn for real: solid, rounded, filled and sprite images, texts with outline and
// underlay, canvas-group alpha, drawing order, and world-space canvases among the 3D objects.
#include <gtest/gtest.h>

#include "RenderHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/WindowAlert.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::UiBuilder;
using engine::Vector2;
using engine::Vector3;
using Layout = engine::UiBuilder::Layout;

namespace {

// Draws small scenes through the real UI pass and checks single pixels or pixel counts against the
// layout. The fixture builds a camera, a light and an overlay canvas; a test adds its elements,
// and Draw steps the world once before it captures the frame. Probes come from screenRect or from
// the camera's projection, and both use the bottom-left origin that Frame reads with. This colour
// is the camera's background, so finding it at a point means that nothing was drawn there.
const Color kSky(0.2f, 0.3f, 0.5f, 1);

// Gives each test a fresh world in the shared window; the window itself, with its cache of text
// rasters, lives on from one test to the next.
class UiDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the objects are created: the world is shared, and what an earlier
        // test left in it would be drawn too.
        engine::World::Reset();
        ASSERT_NE(e2e::Window(), nullptr);
        GameObject* go = GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition({0, 0, -10});
        camera_ = go->AddComponent<engine::Camera>();
        camera_->backgroundColor = kSky;
        GameObject::Create("Light")->AddComponent<engine::Light>()->transform().SetEulerAngles({30, 0, 0});
        canvas_ = UiBuilder::CreateCanvas("Canvas", engine::Canvas::RenderMode::ScreenSpaceOverlay);
        // With a constant pixel size, layout units are screen pixels, so the sizes and offsets
        // given in the tests can be compared directly with the frame.
        canvas_->gameObject().GetComponent<engine::CanvasScaler>()->uiScaleMode =
            engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    }
    // The position is the offset of the image from the middle of its parent; without a parent
    // given, that is the overlay canvas.
    Image* MakeImage(const char* name, Vector2 position, Vector2 size, Color color,
                     engine::Transform* parent = nullptr) {
        return UiBuilder::CreateImage(name, parent != nullptr ? parent : &canvas_->transform(),
                                      Layout::At({0.5f, 0.5f}, position, size), color);
    }
    e2e::Frame Draw(const std::string& name) {
        // One step lets the world take in what the test has just created or changed before it is
        // rendered; Capture alone only renders.
        engine::World::Get().Step(1.0f / 60);
        return e2e::Capture(name);
    }

    engine::Camera* camera_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(UiDrawing, SolidImageCoversItsRectInItsColour) {
    Image* image = MakeImage("Panel", {-40, 100}, {120, 80}, Color(0.95f, 0.8f, 0.1f));
    e2e::Frame frame = Draw("ui_solid");
    engine::Rect r = image->screenRect();
    EXPECT_TRUE(e2e::Near(frame.At(r.center()), image->color, 0.01f)) << e2e::Describe(frame.At(r.center()));
    // The probes stand one pixel inside an edge and two outside it, which pins the drawn border to
    // the layout within a few pixels.
    EXPECT_TRUE(e2e::Near(frame.At(r.x + 1, r.y + 1), image->color, 0.01f));
    EXPECT_TRUE(e2e::Near(frame.At(r.x - 2, r.center().y), kSky, 0.01f));
    EXPECT_TRUE(e2e::Near(frame.At(r.center().x, r.yMax() + 2), kSky, 0.01f));
}

TEST_F(UiDrawing, CornerRadiusRoundsTheCorners) {
    Image* image = MakeImage("Button", {0, 0}, {200, 120}, Color(0.9f, 0.2f, 0.3f));
    image->cornerRadius = 40;
    e2e::Frame frame = Draw("ui_rounded");
    engine::Rect r = image->screenRect();
    // The corner arc is centred 40 px in from both edges, so a point 3 px in lies about 52 px from
    // that centre, beyond the radius of 40, and must show the background.
    EXPECT_TRUE(e2e::Near(frame.At(r.x + 3, r.y + 3), kSky, 0.02f))
        << e2e::Describe(frame.At(r.x + 3, r.y + 3));
    EXPECT_TRUE(e2e::Near(frame.At(r.xMax() - 3, r.yMax() - 3), kSky, 0.02f));
    // Halfway along an edge the same 3 px inset is inside the shape, so the rounding has not
    // simply shrunk the rectangle.
    EXPECT_TRUE(e2e::Near(frame.At(r.x + 3, r.center().y), image->color, 0.02f));
    EXPECT_TRUE(e2e::Near(frame.At(r.center().x, r.y + 3), image->color, 0.02f));
}

// One way of filling an image, with a point that must be covered and one that must stay clear.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vector2 shown;  // probe in the rect, (0, 0) bottom-left to (1, 1) top-right
    Vector2 hidden;
};

// googletest finds this by its name and argument types and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.name;
}

// Joins the drawing fixture with a parameter, so SetUp builds a new scene for each fill case.
class ImageFills : public UiDrawing, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFills, ShowOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    Image* image = MakeImage("Fill", {0, 0}, {200, 200}, Color(0.2f, 0.9f, 0.3f));
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    e2e::Frame frame = Draw(std::string("ui_fill_") + c.name);
    engine::Rect r = image->screenRect();
    // Scales a probe from the unit square to the rectangle on screen: in this 200 px square,
    // (0.25, 0.5) lies 50 px from the left and 100 px up.
    auto at = [&](Vector2 p) { return frame.At(r.x + p.x * r.width, r.y + p.y * r.height); };
    EXPECT_TRUE(e2e::Near(at(c.shown), image->color, 0.02f)) << "shown: " << e2e::Describe(at(c.shown));
    EXPECT_TRUE(e2e::Near(at(c.hidden), kSky, 0.02f)) << "hidden: " << e2e::Describe(at(c.hidden));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFills,
    ::testing::Values(
        FillCase{
            "HorizontalFromLeft", Image::FillMethod::Horizontal, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        FillCase{
            "HorizontalFromRight", Image::FillMethod::Horizontal, 1, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        FillCase{
            "VerticalFromBottom", Image::FillMethod::Vertical, 0, true, 0.4f, {0.5f, 0.2f}, {0.5f, 0.7f}},
        // Clockwise from the bottom: the bottom-left quarter comes first.
        FillCase{
            "Radial360Quarter", Image::FillMethod::Radial360, 0, true, 0.25f, {0.3f, 0.2f}, {0.7f, 0.2f}},
        FillCase{"Radial360CounterClockwise",
                 Image::FillMethod::Radial360,
                 0,
                 false,
                 0.25f,
                 {0.7f, 0.2f},
                 {0.3f, 0.2f}},
        FillCase{"Radial360ThreeQuarters",
                 Image::FillMethod::Radial360,
                 0,
                 true,
                 0.75f,
                 {0.8f, 0.8f},
                 {0.8f, 0.2f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiDrawing, SpriteImageDrawsTheSpriteTinted) {
    Image* coin =
        UiBuilder::CreateImage("Coin", &canvas_->transform(), Layout::At({0.5f, 0.5f}, {0, 0}, {128, 128}),
                               Color(1, 0.82f, 0.25f), "coin");
    e2e::Frame frame = Draw("ui_sprite");
    engine::Rect r = coin->screenRect();
    Color center = frame.At(r.center());
    // Only a lower limit for red and its lead over blue are asked for, because the sprite's own
    // shading is multiplied into the tint.
    EXPECT_GT(center.r, 0.7f) << e2e::Describe(center);
    EXPECT_GT(center.r, center.b + 0.3f) << "tinted gold: " << e2e::Describe(center);
    // The sprite is round: its bounding corners stay clear.
    EXPECT_TRUE(e2e::Near(frame.At(r.x + 2, r.y + 2), kSky, 0.03f));
}

TEST_F(UiDrawing, TextShowsItsGlyphsWithOutlineAndUnderlay) {
    Text* text =
        UiBuilder::CreateText("Title", &canvas_->transform(), Layout::At({0.5f, 0.5f}, {0, 120}, {320, 90}),
                              "HELLO", 56, Color::white());
    text->outlineEnabled = true;
    text->outlineColor = Color::black();
    text->outlineWidth = 3;
    text->underlayEnabled = true;
    text->underlayColor = Color(1, 0, 0, 1);
    // Right and down, as y counts upwards. The red copy lies beneath the text, so only the part
    // that sticks out past the glyphs and their outline can be counted.
    text->underlayOffset = {6, -6};
    e2e::Frame frame = Draw("ui_text");
    engine::Rect r = text->screenRect();
    // Half of the 90 px height, so Count looks at a square of about 90 px in the middle of the 320
    // px wide text, not at the whole word.
    int half = static_cast<int>(r.height / 2);
    auto white = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    auto black = [](Color c) { return c.r < 0.1f && c.g < 0.1f && c.b < 0.1f; };
    auto red = [](Color c) { return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f; };
    EXPECT_GT(frame.Count(r.center(), half, white), 150);
    EXPECT_GT(frame.Count(r.center(), half, black), 150);
    // The lowest of the three limits, because most of the underlay is hidden behind the glyphs and
    // their outline.
    EXPECT_GT(frame.Count(r.center(), half, red), 30);
}

// Follows the window's text cache through its byte count and its counter of rasters made, hiding
// one text while the other stays on screen.
TEST_F(UiDrawing, TextRastersNotDrawnForTwoSecondsAreLetGoAndMadeAgainWhenShown) {
    engine::sdl::SdlWindow* window = e2e::Window();
    Text* kept =
        UiBuilder::CreateText("Kept", &canvas_->transform(), Layout::At({0.5f, 0.5f}, {0, 100}, {300, 60}),
                              "STAYS", 40, Color::white());
    Text* hidden =
        UiBuilder::CreateText("Hidden", &canvas_->transform(), Layout::At({0.5f, 0.5f}, {0, -100}, {300, 60}),
                              "GOES", 40, Color::white());
    // Each round both steps the world and renders: a text counts as seen only when it is drawn.
    // Sixty rounds are one second of world time.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine::World::Get().Step(1.0f / 60);
            window->Render();
        }
    };
    // Earlier tests' texts leave the shared window's cache first.
    frames(180);
    // At this point both texts have been on screen for three seconds and should be all the cache
    // holds, so this is the figure to come back to at the end.
    const std::size_t both = window->textCacheBytes();
    const std::uint64_t made = window->textsRasterised();
    hidden->gameObject().SetActive(false);
    frames(60);
    EXPECT_EQ(window->textCacheBytes(), both) << "one second unseen is kept";
    // Together with the sixty frames before, the text has now been unseen for three seconds, well
    // past the limit of two.
    frames(120);
    EXPECT_LT(window->textCacheBytes(), both) << "two seconds unseen is let go";
    EXPECT_GT(window->textCacheBytes(), 0u) << "a text on screen stays";
    hidden->gameObject().SetActive(true);
    e2e::Frame frame = Draw("ui_text_cache_again");
    // The counter only grows, so a rise of exactly one shows that the kept text was not rasterised
    // again while the other was away.
    EXPECT_EQ(window->textsRasterised(), made + 1) << "only the text shown again is rasterised again";
    EXPECT_EQ(window->textCacheBytes(), both);
    auto white = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    engine::Rect r = hidden->screenRect();
    EXPECT_GT(frame.Count(r.center(), static_cast<int>(r.height / 2), white), 100);
    (void)kept;
}

// Plays a row of scales on one text and watches the window's raster counter, which tells a reused
// raster from a new one although both put the text on screen.
TEST_F(UiDrawing, AScaledTextIsDrawnFromOneRasterThroughAPopAndRasterisedAgainOnlyAnOctaveUp) {
    engine::sdl::SdlWindow* window = e2e::Window();
    Text* text =
        UiBuilder::CreateText("Pop", &canvas_->transform(), Layout::At({0.5f, 0.5f}, {0, 0}, {400, 80}),
                              "PERFECT!", 48, Color::white());
    auto show = [&](float scale) {
        text->transform().SetLocalScale(Vector3::one() * scale);
        engine::World::Get().Step(1.0f / 60);
        window->Render();
    };
    // The first showing makes the raster at scale 1, so the counter is read only after it; the
    // counts below are relative to that.
    show(1);
    const std::uint64_t unscaled = window->textsRasterised();
    // A pop in and its overshoot, then a shrink: all from the one raster.
    for (float scale : {0.2f, 0.6f, 1.05f, 1.2f, 1.25f, 1.1f, 1.0f, 0.5f}) show(scale);
    EXPECT_EQ(window->textsRasterised(), unscaled) << "a pop's sizes make no raster";
    // The count is cumulative, so a step that reuses an existing raster repeats the number of the
    // step before it.
    struct Step {
        float scale;
        std::uint64_t more;  // rasters made so far beyond the unscaled one
    };
    // Well past the overshoot the text is rasterised once at twice its size, then four times.
    for (Step step : {Step{1.5f, 1}, Step{1.9f, 1}, Step{1.3f, 1}, Step{3.0f, 2}, Step{1.0f, 2}}) {
        show(step.scale);
        // Scale 1.5 brings the first extra raster, and 1.9 and the return to 1.3 reuse it. Scale 3
        // brings the second, and going back to 1 adds none: shrinking does not rasterise anew.
        EXPECT_EQ(window->textsRasterised(), unscaled + step.more) << "at scale " << step.scale;
    }
    engine::Rect r = text->screenRect();
    // Drawn at scale 1 after the larger rasters were made, to show that the text still appears
    // once the sizes have gone up and down.
    e2e::Frame frame = Draw("ui_text_after_pops");
    auto white = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    EXPECT_GT(frame.Count(r.center(), static_cast<int>(r.height / 2), white), 100) << "the text is drawn";
}

TEST_F(UiDrawing, TextAlignmentPlacesTheGlyphs) {
    Text* text =
        UiBuilder::CreateText("Left", &canvas_->transform(), Layout::At({0.5f, 0.5f}, {0, 0}, {340, 60}),
                              "AB", 40, Color::white(), Text::Alignment::MiddleLeft);
    e2e::Frame frame = Draw("ui_align");
    engine::Rect r = text->screenRect();
    auto white = [](Color c) { return c.r > 0.8f && c.g > 0.8f; };
    // The square of radius 28 spans 12 to 68 px from the left edge, where the two letters must be;
    // its mirror image at the right edge must hold no white at all.
    int left = frame.Count({r.x + 40, r.center().y}, 28, white);
    int right = frame.Count({r.xMax() - 40, r.center().y}, 28, white);
    EXPECT_GT(left, 100);
    EXPECT_EQ(right, 0);
}

// A text's texture holds only its inked pixels: a glyph lands on the same pixels whether its
// line has ink below the baseline or before it, its outline and underlay too.
TEST_F(UiDrawing, GlyphsLandWhereTheLineLaysThemOutWhateverInkSurroundsThem) {
    // Two strings that share an H, laid out so that the H starts at the same place in both while
    // the ink around it differs.
    struct Case {
        const char* one;
        const char* other;
        Text::Alignment alignment;
        float from;  // where in the rect the shared H starts
    };
    // Digits share one advance; they start at different distances from their box.
    const Case cases[] = {{"H", "Hg", Text::Alignment::UpperLeft, 0},
                          {"H", "Hj", Text::Alignment::LowerLeft, 0},
                          {"1H", "4H", Text::Alignment::MiddleLeft, 34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        // Called again by hand to start each case from an empty world; otherwise the text of the
        // case before would be drawn into this frame as well.
        SetUp();
        Text* text =
            UiBuilder::CreateText("Probe", &canvas_->transform(), Layout::At({0.5f, 0.5f}, {0, 0}, {220, 90}),
                                  c.one, 40, Color::white(), c.alignment);
        text->outlineEnabled = true;
        text->outlineColor = Color::black();
        text->outlineWidth = 2;
        text->underlayEnabled = true;
        text->underlayColor = Color(1, 0, 0, 1);
        text->underlayOffset = {3, -3};
        e2e::Frame one = Draw("ui_glyph_one");
        // The same object gets the other string, so the rectangle, alignment and effects are
        // identical and only the surrounding glyph differs.
        text->text = c.other;
        e2e::Frame other = Draw("ui_glyph_other");
        engine::Rect r = text->screenRect();
        // The H and its underlay, short of the next glyph: 24 pixels of a 40-pixel H.
        int differing = 0, inked = 0;
        // Six more pixels above and below take in the outline of 2 px and the underlay, which is
        // shifted down by 3.
        for (float y = r.y - 6; y <= r.yMax() + 6; ++y) {
            for (float x = r.x + c.from; x <= r.x + c.from + 24; ++x) {
                Color a = one.At(x, y), b = other.At(x, y);
                // Compared exactly, without a tolerance: a shift by even part of a pixel would
                // change the blended edges of the glyph.
                differing += a.r != b.r || a.g != b.g || a.b != b.b;
                inked += !e2e::Near(a, kSky, 0.02f);
            }
        }
        // Two blank areas would be equal too, so the compared region must be shown to hold ink.
        EXPECT_GT(inked, 200);
        EXPECT_EQ(differing, 0);
    }
}

// The measured width has to come from real glyphs: with the same number of characters, a row of W
// must be more than twice as wide as a row of i.
TEST_F(UiDrawing, MeasureUsesTheFontMetrics) {
    Text* text = UiBuilder::CreateText("Probe", &canvas_->transform(),
                                       Layout::At({0.5f, 0.5f}, {0, 0}, {300, 60}), "WWWW", 40);
    Vector2 wide = text->Measure(40);
    text->text = "iiii";
    Vector2 narrow = text->Measure(40);
    // The headless estimate gives every character half an em; real glyphs differ.
    EXPECT_GT(wide.x, narrow.x * 2);
    // The height belongs to the line, not to its letters, so changing the string must leave it as
    // it was.
    EXPECT_NEAR(wide.y, narrow.y, 0.01f);
    EXPECT_GT(wide.y, 40 * 0.9f);
}

TEST_F(UiDrawing, CanvasGroupAlphaAndSiblingOrder) {
    Image* under = MakeImage("Under", {0, 0}, {160, 160}, Color(0.9f, 0.1f, 0.1f));
    Image* over = MakeImage("Over", {40, 0}, {160, 160}, Color(0.1f, 0.1f, 0.9f));
    GameObject* faded = &MakeImage("Faded", {0, -200}, {100, 100}, Color(1, 1, 1))->gameObject();
    faded->AddComponent<engine::CanvasGroup>()->alpha = 0;
    e2e::Frame frame = Draw("ui_order");
    // Measured from the canvas centre, Under spans -80 to 80 and Over spans -40 to 120, so x = 20
    // lies in both. The later sibling has to win there.
    EXPECT_TRUE(e2e::Near(frame.At(under->screenRect().center() + Vector2(20, 0)), over->color, 0.02f));
    EXPECT_TRUE(
        e2e::Near(frame.At(under->screenRect().x + 10, under->screenRect().center().y), under->color, 0.02f));
    Vector2 fadedCenter = faded->GetComponent<Image>()->screenRect().center();
    // The group is fully transparent, so the background must come through unchanged where a white
    // square would otherwise stand.
    EXPECT_TRUE(e2e::Near(frame.At(fadedCenter), kSky, 0.02f));
}

TEST_F(UiDrawing, WorldSpaceCanvasIsDepthTestedAgainstTheScene) {
    // A canvas in the world at z = 0 facing the camera, 4 x 4 world units, with a box in front of
    // its left half.
    GameObject* root = GameObject::Create("World Canvas");
    // The canvas is laid out at 400 x 400 units and scaled by a hundredth, which makes it 4 x 4 in
    // the world and keeps font sizes in their usual range.
    root->transform().SetLocalScale(Vector3::one() / 100.0f);
    root->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 400});
    root->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
    Image* panel =
        UiBuilder::CreateImage("Panel", &root->transform(), Layout::Stretch(), Color(0.1f, 0.8f, 0.2f));
    Text* label = UiBuilder::CreateText(
        "Label", &root->transform(), Layout::At({0.5f, 0.8f}, {0, 0}, {360, 70}), "42", 60, Color::white());
    label->outlineEnabled = true;
    label->outlineColor = Color::black();
    label->outlineWidth = 4;
    GameObject* box = GameObject::Create("Box");
    // The camera stands at z = -10 looking towards positive z, so at z = -1 the box is nearer than
    // the canvas at 0.
    box->transform().SetPosition({-1, -1, -1});
    box->AddComponent<engine::MeshRenderer>(engine::Mesh::Box({1, 1, 1}),
                                            engine::Material::Create("Box", Color(0.9f, 0.1f, 0.1f)));
    e2e::Frame frame = Draw("ui_world");
    (void)panel;
    Color behindBox = frame.At(camera_->WorldToScreenPoint({-1, -1, -1}));
    // The box is shaded by the light, so only its leading channel is checked; the canvas panel
    // below must match its authored colour closely.
    EXPECT_TRUE(e2e::Dominant(behindBox, 0)) << "the box hides the canvas: " << e2e::Describe(behindBox);
    // The mirror point on the right half has no box in front of it, which shows that the canvas is
    // hidden by depth and not missing altogether.
    Color open = frame.At(camera_->WorldToScreenPoint({1, -1, 0}));
    EXPECT_TRUE(e2e::Near(open, panel->color, 0.02f)) << e2e::Describe(open);
    // The label is anchored at 0.8 of the canvas height, which is 1.2 units above its middle,
    // clear of the box in the lower left.
    Vector3 textAt = camera_->WorldToScreenPoint(label->transform().position());
    auto white = [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
    auto black = [](Color c) { return c.r < 0.15f && c.g < 0.15f && c.b < 0.15f; };
    EXPECT_GT(frame.Count({textAt.x, textAt.y}, 20, white), 40);
    EXPECT_GT(frame.Count({textAt.x, textAt.y}, 20, black), 20);
}

}  // namespace

// The alert asked in the window when the native dialog fails: over everything, the screen under it
// dimmed, its message inside its card and both buttons showing.
TEST_F(UiDrawing, WindowAlertCoversTheScreenWithItsCardAndButtons) {
    // Fills the 360 x 640 screen with full red, so that the strength of the dimming can be read
    // from the red channel alone.
    MakeImage("Behind", {0, 0}, {360, 640}, Color(1, 0, 0, 1));
    std::string message;
    // Repeated five times, the sentence is far too long for one line, so the card must make room
    // for a wrapped message.
    for (int i = 0; i < 5; ++i) message += "We keep a few numbers about how the game is played. ";
    engine::WindowAlert::Show({.title = "Privacy", .message = message, .neutralLabel = "Privacy Policy"});
    e2e::Frame frame = Draw("ui_window_alert");
    // The parts are looked up by object name, so renaming them in the alert also means changing
    // this test.
    engine::Rect card = GameObject::Find("img_alertCard")->GetComponent<Image>()->screenRect();
    engine::Rect text = GameObject::Find("txt_alertMessage")->GetComponent<Text>()->screenRect();
    engine::Rect positive = GameObject::Find("btn_alertPositive")->GetComponent<Image>()->screenRect();
    engine::Rect neutral = GameObject::Find("btn_alertNeutral")->GetComponent<Image>()->screenRect();
    // Compares the layout rectangles, not the pixels: the message and both buttons must lie within
    // the card, edges included.
    for (const engine::Rect& inner : {text, positive, neutral}) {
        EXPECT_GE(inner.xMin(), card.xMin());
        EXPECT_LE(inner.xMax(), card.xMax());
        EXPECT_GE(inner.yMin(), card.yMin());
        EXPECT_LE(inner.yMax(), card.yMax());
    }
    EXPECT_LE(card.width, 360.0f);
    EXPECT_LE(card.height, 640.0f);
    // With y counting upwards this puts the positive button above the neutral one, and touching
    // edges still pass.
    EXPECT_GE(positive.yMin(), neutral.yMax()) << "the buttons overlap";
    EXPECT_GE(neutral.yMin(), card.yMin());
    EXPECT_LE(text.yMin(), card.yMax());
    // The red behind is dimmed, not hidden and not shown bright.
    engine::Color corner = frame.At(5, 5);
    // The corner lies outside the card. Red was 1 there, so a value between 0.1 and 0.4 means that
    // the cover is dark yet still lets the screen through.
    EXPECT_LT(corner.r, 0.4f) << e2e::Describe(corner);
    EXPECT_GT(corner.r, 0.1f) << e2e::Describe(corner);
    auto green = [](Color c) { return c.g > c.r + 0.15f && c.g > c.b + 0.1f; };
    // A radius of 8 covers 17 x 17 = 289 pixels, so more than half must be green; the rest may
    // belong to the button's label.
    EXPECT_GT(frame.Count(positive.center(), 8, green), 150);
    auto ink = [](Color c) { return c.r < 0.4f && c.g < 0.4f && c.b < 0.4f; };
    // The square reaches to 2 px short of the text's top and bottom, which keeps it within the
    // message's height so that darker pixels beyond it are not taken for ink there.
    EXPECT_GT(frame.Count(text.center(), static_cast<int>(text.height / 2) - 2, ink), 200)
        << "no message drawn";
}

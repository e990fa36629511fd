// Text styling: a text restyled from its style (size factor, shadow and outline scaled for
// 36-point text, b1 and none), the drop shadow's mesh and settings, the style set's file and its
// faults, the gradient bake, and every label of the game scene carrying a style.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "data/TextSettingsData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "framework/NicerShadow.h"
#include "framework/SA.h"
#include "framework/TextScript.h"
#include "framework/UIGradientScript.h"
#include "tests/fixtures/TempDir.h"
#include "tests/support/TestGame.h"

using namespace StandardAssets;
using engine::Color;
using engine::Vector2;

namespace {

// The folder in which the loader looks for the font files that a style names.
std::filesystem::path Fonts() {
    return TestGame::SourceDir() / "assets" / "fonts";
}

/// A world with one text and the given style set in the facade.
class Styled : public ::testing::Test {
protected:
    // The world and the facade are shared by the whole process, so both are reset before a test as
    // well as after it. The mark is taken last, so Logged does not see lines from the resets.
    void SetUp() override {
        engine::World::Reset();
        SA::ResetForTests();
        engine::Log::SetEcho(false);
        mark_ = engine::Log::Mark();
    }
    void TearDown() override {
        SA::ResetForTests();
        engine::World::Reset();
    }
    // Gives the five styles the same values, with outline and shadow on, so a test that expects no
    // effect has to see the script leave it out. The distances are meant for 36-point text.
    static TextSettingsData Styles(float scale) {
        TextSettingsData s;
        for (TextType t : {TextType::t1, TextType::t2, TextType::t3, TextType::t4, TextType::b1}) {
            auto* style = s.Get(t);
            style->fontSettings = FontSettings{"DejaVuSans-Bold", scale};
            style->outline = true;
            style->outlineEffectDistance = {2, 2};
            style->outlineEffectColor = Color(0.1f, 0.2f, 0.3f, 1);
            style->shadow = true;
            style->shadowEffectDistance = {0, -5};
            style->shadowEffectColor = Color(0, 0, 0, 0.5f);
        }
        return s;
    }
    /// A text of design size `size` with style `type`, restyled as it is created.
    TextScript* Make(TextType type, int size, bool bestFit = false) {
        // The size and type are assigned after AddComponent, so they have to stay inside this
        // scope: the script must find them set when it restyles the text.
        engine::World::ConstructionScope scope;
        engine::Canvas* canvas = engine::UiBuilder::CreateCanvas("Canvas");
        // The starting size 10 differs from the sizes the tests expect, so a text that was not
        // restyled fails them.
        engine::Text* text = engine::UiBuilder::CreateText(
            "txt", &canvas->transform(), engine::UiBuilder::Layout::At({0.5f, 0.5f}, {0, 0}, {400, 100}),
            "HELLO", 10);
        text->bestFit = bestFit;
        text->minFontSize = 10;
        text->maxFontSize = 30;
        auto* script = text->gameObject().AddComponent<TextScript>();
        script->realFontSize = size;
        script->textType = type;
        return script;
    }
    // Looks only at lines logged since SetUp.
    bool Logged(const std::string& line) const { return engine::Log::Contains(mark_, line); }
    std::uint64_t mark_ = 0;
};

// The design size 40 times 1.25 gives 50. The effects then scale by 50/36: the shadow distance -5
// becomes about -6.94 and the outline width 2 about 2.78.
TEST_F(Styled, SizeFactorScalesTheFontAndTheEffectsFollowTheDrawnSize) {
    SA::TextSettingsData = std::make_shared<const TextSettingsData>(Styles(1.25f));
    TextScript* script = Make(TextType::t2, 40);
    engine::Text* text = script->text;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fontSize, 50);
    EXPECT_EQ(text->font, "DejaVuSans-Bold");
    auto* shadow = text->gameObject().GetComponent<NicerShadow>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->enabled());
    EXPECT_FLOAT_EQ(shadow->effectDistance().x, 0);
    // Compared with a tolerance, since the division by 36 has no exact float result.
    EXPECT_NEAR(shadow->effectDistance().y, -5.0f * 50 / 36, 1e-4);
    EXPECT_EQ(shadow->effectColor(), Color(0, 0, 0, 0.5f));
    EXPECT_TRUE(text->outlineEnabled);
    EXPECT_NEAR(text->outlineWidth, 2.0f * 50 / 36, 1e-4);
    EXPECT_EQ(text->outlineColor, Color(0.1f, 0.2f, 0.3f, 1));
}

// With best fit the drawn size is picked between 10 and 30 and is not the design size 40, so the
// effects have to follow the drawn one. At a drawn size of 30 the shadow distance would be -5 * 30
// / 36, about -4.17.
TEST_F(Styled, BestFitTextsScaleTheirEffectsByTheSizeChosen) {
    SA::TextSettingsData = std::make_shared<const TextSettingsData>(Styles(1));
    TextScript* script = Make(TextType::t1, 40, true);
    // Asked of the text and not written as a number, because it depends on how the font measures.
    int drawn = script->text->resolvedFontSize();
    auto* shadow = script->gameObject().GetComponent<NicerShadow>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_NEAR(shadow->effectDistance().y, -5.0f * static_cast<float>(drawn) / 36, 1e-4);
}

// The shadow component has to exist and be disabled, unlike the button style, where there is none
// at all.
TEST_F(Styled, SwitchedOffEffectsAreKeptButOff) {
    TextSettingsData styles = Styles(1);
    styles.t3.shadow = false;
    styles.t3.outline = false;
    SA::TextSettingsData = std::make_shared<const TextSettingsData>(styles);
    TextScript* script = Make(TextType::t3, 36);
    auto* shadow = script->gameObject().GetComponent<NicerShadow>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_FALSE(shadow->enabled());
    EXPECT_FALSE(script->text->outlineEnabled);
}

// The set has outline and shadow switched on for b1 too, so their absence shows that the script
// does not apply them to this style. The size is 20 * 1.5 = 30.
TEST_F(Styled, ButtonStyleSetsFontAndSizeOnly) {
    SA::TextSettingsData = std::make_shared<const TextSettingsData>(Styles(1.5f));
    TextScript* script = Make(TextType::b1, 20);
    EXPECT_EQ(script->text->fontSize, 30);
    EXPECT_EQ(script->text->font, "DejaVuSans-Bold");
    EXPECT_EQ(script->gameObject().GetComponent<NicerShadow>(), nullptr);
    EXPECT_FALSE(script->text->outlineEnabled);
}

// The set's factor of 2 must not reach a text without a style: it gets its design size 24, not 48,
// keeps an empty font name and logs nothing.
TEST_F(Styled, NoStyleResetsTheSizeQuietly) {
    SA::TextSettingsData = std::make_shared<const TextSettingsData>(Styles(2));
    TextScript* script = Make(TextType::none, 24);
    EXPECT_EQ(script->text->fontSize, 24);
    EXPECT_EQ(script->text->font, "");
    EXPECT_EQ(script->gameObject().GetComponent<NicerShadow>(), nullptr);
    EXPECT_TRUE(engine::Log::Since(mark_).empty());
}

// The flags tell which parts of the style set are present, and the line is what the script must
// log about the part that is not.
struct Missing {
    const char* name;
    bool styleSet;
    bool fontSettings;
    bool font;
    const char* line;
};

// Joins the fixture with the parameter interface, because TestWithParam would bring in a second
// Test base.
class StyleFaults : public Styled, public ::testing::WithParamInterface<Missing> {};

TEST_P(StyleFaults, LogTheirLineAndKeepTheDesign) {
    const Missing& m = GetParam();
    // Without a style set the facade is left as the reset in SetUp made it.
    if (m.styleSet) {
        TextSettingsData styles = Styles(2);
        // The rows take away either the font settings or the font, not both, since the font is
        // reached through the settings.
        if (!m.fontSettings)
            styles.t2.fontSettings.reset();
        if (!m.font)
            styles.t2.fontSettings->font.clear();
        SA::TextSettingsData = std::make_shared<const TextSettingsData>(styles);
    }
    TextScript* script = Make(TextType::t2, 24);
    EXPECT_TRUE(Logged(m.line)) << m.line;
    // The factor of the set is 2, so 24 instead of 48 shows that the scale was not applied.
    EXPECT_EQ(script->text->fontSize, 24);
    EXPECT_EQ(script->text->font, "");
}

INSTANTIATE_TEST_SUITE_P(
    TextScript, StyleFaults,
    ::testing::Values(Missing{"NoStyleSet", false, true, true, "TextSettings null"},
                      Missing{"NoFontSettings", true, false, true, "textSettings t2 FontSettings null"},
                      Missing{"NoFont", true, true, false, "textSettings t2 FontSettings Font null"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The drop shadow's mesh ---

std::vector<engine::UIVertex> Quad(std::uint8_t alpha) {
    // Two triangles that cover a 10 by 10 square, with the corners (0, 0) and (10, 10) listed
    // twice: six vertices without an index list.
    std::vector<engine::UIVertex> v;
    const Vector2 corners[6] = {{0, 0}, {0, 10}, {10, 10}, {10, 10}, {10, 0}, {0, 0}};
    for (const Vector2& c : corners) {
        engine::UIVertex vertex;
        vertex.position = {c.x, c.y, 0};
        vertex.color = {255, 255, 255, alpha};
        v.push_back(vertex);
    }
    return v;
}

class ShadowMesh : public Styled {
protected:
    // Keeps the image so that a test can watch its mesh version, which tells whether a setter
    // asked for a new mesh.
    NicerShadow* Shadow() {
        engine::Image* image =
            engine::UiBuilder::CreateImage("img", &engine::UiBuilder::CreateCanvas("Canvas")->transform(),
                                           engine::UiBuilder::Layout::Stretch());
        image_ = image;
        return image->gameObject().AddComponent<NicerShadow>();
    }
    engine::Image* image_ = nullptr;
};

// The shadow vertices come before the original ones, so they are drawn first and lie underneath.
// Their colour is the effect colour, not a blend with the white quad, and their alpha is the
// product of both: 0.5 becomes 128, and 128 * 128 / 255 is 64 in whole numbers.
TEST_F(ShadowMesh, AQuadOfSixVerticesGetsSixShadowsFirst) {
    NicerShadow* shadow = Shadow();
    shadow->setEffectDistance({3, -4});
    shadow->setEffectColor(Color(1, 0, 0, 0.5f));
    std::vector<engine::UIVertex> mesh = Quad(128);
    // Copied first, because ModifyMesh changes the list in place.
    const std::vector<engine::UIVertex> original = mesh;
    shadow->ModifyMesh(mesh);
    // Has to hold before the loop, which reads up to index 11.
    ASSERT_EQ(mesh.size(), 12u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(mesh[i].position.x, original[i].position.x + 3);
        EXPECT_FLOAT_EQ(mesh[i].position.y, original[i].position.y - 4);
        EXPECT_EQ(mesh[i].color, (engine::Color32{255, 0, 0, 128 * 128 / 255}));
        EXPECT_TRUE(mesh[i].shapeOnly);
        EXPECT_EQ(mesh[i + 6].position, original[i].position);
        EXPECT_EQ(mesh[i + 6].color, original[i].color);
        EXPECT_FALSE(mesh[i + 6].shapeOnly);
    }
}

// The alpha 0.5 becomes 128 by rounding 127.5. Were the quad's alpha of 64 multiplied in, the
// result would be about 32.
TEST_F(ShadowMesh, WithoutGraphicAlphaTheShadowKeepsItsOwn) {
    NicerShadow* shadow = Shadow();
    shadow->setUseGraphicAlpha(false);
    shadow->setEffectColor(Color(0, 0, 0, 0.5f));
    std::vector<engine::UIVertex> mesh = Quad(64);
    shadow->ModifyMesh(mesh);
    EXPECT_EQ(mesh[0].color.a, 128);
}

TEST_F(ShadowMesh, AnInactiveShadowLeavesTheMesh) {
    NicerShadow* shadow = Shadow();
    shadow->SetEnabled(false);
    std::vector<engine::UIVertex> mesh = Quad(255);
    shadow->ModifyMesh(mesh);
    EXPECT_EQ(mesh.size(), 6u);
}

// Each axis is limited to 600 by itself and keeps its sign, so (700, -1000) becomes (600, -600).
TEST_F(ShadowMesh, DistanceIsClampedAndAnEqualOneChangesNothing) {
    NicerShadow* shadow = Shadow();
    shadow->setEffectDistance({700, -1000});
    EXPECT_EQ(shadow->effectDistance(), Vector2(600, -600));
    // Read after the clamped call. The next distance equals the stored one, so the mesh must not
    // be marked as changed; the one after that differs and must raise the version.
    unsigned version = image_->meshVersion();
    shadow->setEffectDistance({600, -600});
    EXPECT_EQ(image_->meshVersion(), version);
    shadow->setEffectDistance({1, 1});
    EXPECT_GT(image_->meshVersion(), version);
}

// --- The style set's file ---

TEST(TextSettingsFile, TheShippedSetLoadsWithEveryStyle) {
    auto loaded =
        TextSettingsData::LoadFromFile(TestGame::SourceDir() / "assets" / "TextSettingsData.json", Fonts());
    // Stops here with the loader's message, since the styles are dereferenced below.
    ASSERT_TRUE(loaded.styles.has_value()) << loaded.error;
    for (TextType t : {TextType::t1, TextType::t2, TextType::t3, TextType::t4, TextType::b1}) {
        const auto* style = loaded.styles->Get(t);
        ASSERT_NE(style, nullptr);
        ASSERT_TRUE(style->fontSettings.has_value()) << ToString(t);
        EXPECT_FALSE(style->fontSettings->font.empty());
    }
    EXPECT_TRUE(loaded.styles->t1.outline);
    EXPECT_TRUE(loaded.styles->t1.shadow);
}

TEST(TextSettingsFile, AbsentMembersKeepTheirDefaults) {
    // The five styles must be named even when they are empty, because a missing one is an error;
    // only members inside a style may be left out.
    auto loaded =
        TextSettingsData::Parse(R"({"t1": {}, "t2": {}, "t3": {}, "t4": {}, "b1": {"outline": true}})",
                                "TextSettingsData.json", Fonts());
    ASSERT_TRUE(loaded.styles.has_value()) << loaded.error;
    const auto& t1 = loaded.styles->t1;
    EXPECT_FALSE(t1.fontSettings.has_value());
    EXPECT_FALSE(t1.outline);
    EXPECT_EQ(t1.outlineEffectDistance, Vector2(2, 2));
    EXPECT_EQ(t1.outlineEffectColor, Color(0, 0, 0, 1));
    EXPECT_FALSE(t1.shadow);
    EXPECT_EQ(t1.shadowEffectDistance, Vector2(0, -5));
    EXPECT_EQ(t1.shadowEffectColor, Color(0, 0, 0, 1));
    EXPECT_TRUE(loaded.styles->b1.outline);
}

// The error is the whole message expected, except for the NotJson row, where it is just the start.
struct BadStyles {
    const char* name;
    const char* json;
    const char* error;
};

class TextSettingsFaults : public ::testing::TestWithParam<BadStyles> {};

TEST_P(TextSettingsFaults, NameTheFileAndTheField) {
    auto loaded = TextSettingsData::Parse(GetParam().json, "assets/TextSettingsData.json", Fonts());
    EXPECT_FALSE(loaded.styles.has_value());
    // A search from the end that may match only at position 0, so it tests whether the message
    // starts with the expected text.
    EXPECT_EQ(loaded.error.rfind(GetParam().error, 0), 0u) << loaded.error;
    // For text that is not JSON the message goes on after the file name, and that part is left
    // unchecked.
    if (std::string(GetParam().name) != "NotJson") {
        EXPECT_EQ(loaded.error, GetParam().error);
    }
}

// Builds a full set with the given t1 and four empty styles, so the fault under test is the only
// one. The pieces are joined as adjacent string literals, so the argument has to be a literal too.
// The t1 inside the quotes is plain text and is not replaced.
#define FIVE(t1) "{\"t1\": " t1 ", \"t2\": {}, \"t3\": {}, \"t4\": {}, \"b1\": {}}"

// The messages name the file first, then the field with its path, as in
// t1.fontSettings.fontScaleSize, then the fault.
INSTANTIATE_TEST_SUITE_P(
    Loader, TextSettingsFaults,
    ::testing::Values(
        BadStyles{"MissingStyle", R"({"t1": {}, "t2": {}, "t3": {}, "t4": {}})",
                  "assets/TextSettingsData.json: b1: missing: the style set needs all five styles t1, t2, "
                  "t3, t4 and b1"},
        BadStyles{"UnknownStyle", R"({"t5": {}})", "assets/TextSettingsData.json: t5: unknown field"},
        BadStyles{"UnknownMember", FIVE(R"({"outlines": true})"),
                  "assets/TextSettingsData.json: t1.outlines: unknown field"},
        BadStyles{"BadColour", FIVE(R"({"shadowEffectColor": "black"})"),
                  "assets/TextSettingsData.json: t1.shadowEffectColor: expected a colour \"#RRGGBBAA\", "
                  "found \"black\""},
        BadStyles{
            "DistanceNotAPair", FIVE(R"({"outlineEffectDistance": 2})"),
            "assets/TextSettingsData.json: t1.outlineEffectDistance: expected two numbers [x, y], found the "
            "integer 2"},
        BadStyles{"OutlineNotABool", FIVE(R"({"outline": "yes"})"),
                  "assets/TextSettingsData.json: t1.outline: expected true or false, found a string"},
        BadStyles{"ZeroScale", FIVE(R"({"fontSettings": {"font": "DejaVuSans-Bold", "fontScaleSize": 0}})"),
                  "assets/TextSettingsData.json: t1.fontSettings.fontScaleSize: must be greater than 0"},
        BadStyles{"NotJson", "{\"t1\": ", "assets/TextSettingsData.json: "}),
    [](const auto& info) { return std::string(info.param.name); });

// The message must give both the font name as written in the style and the file that was looked
// for.
TEST(TextSettingsFile, AMissingFontNamesItsFile) {
    auto loaded = TextSettingsData::Parse(FIVE(R"({"fontSettings": {"font": "Comic"}})"),
                                          "TextSettingsData.json", Fonts());
    EXPECT_NE(loaded.error.find("TextSettingsData.json: t1.fontSettings.font: no font \"Comic\""),
              std::string::npos)
        << loaded.error;
    EXPECT_NE(loaded.error.find("Comic.ttf is missing"), std::string::npos) << loaded.error;
}

TEST(TextSettingsFile, ABadFileStopsTheGameBeforeItStarts) {
    TempDir dir;
    // Takes the whole assets folder along, so that the one file replaced below is what makes
    // Prepare fail.
    std::filesystem::copy(TestGame::SourceDir() / "assets", dir.path() / "assets",
                          std::filesystem::copy_options::recursive);
    // Opening the stream empties the copied file. The unnamed stream is destroyed at the end of
    // the statement, so the text is on disk before Prepare reads it.
    std::ofstream(dir.path() / "assets" / "TextSettingsData.json") << FIVE(R"({"shadow": 1})");
    GameSession::ResetProcess();
    GameSession session;
    SessionOptions options;
    options.assets = dir.path() / "assets";
    options.dataDir = dir.path() / "data";
    std::string error = session.Prepare(options);
    EXPECT_NE(error.find("TextSettingsData.json: t1.shadow: expected true or false"), std::string::npos)
        << error;
    // Clears what the failed start left in the process before the next test runs.
    GameSession::ResetProcess();
}

// --- The gradient bake ---

class GradientBake : public Styled {
protected:
    // The base SetUp is hidden by this one and has to be called. The data path leads to a
    // temporary folder because the bake writes a picture there, and the fixed seed makes the drawn
    // names the same in each run.
    void SetUp() override {
        Styled::SetUp();
        dir_ = std::make_unique<TempDir>();
        engine::Application::SetPersistentDataPath(dir_->path());
        engine::Random::InitState(3);
    }
    // Replaces the Make of the base fixture. The quality of 4 gives the baked texture four rows,
    // on a gradient from black to white.
    UIGradientScript* Make(bool withImage) {
        engine::World::ConstructionScope scope;
        engine::GameObject* object = engine::GameObject::Create("img");
        if (withImage)
            object->AddComponent<engine::Image>();
        auto* script = object->AddComponent<UIGradientScript>();
        script->quality = 4;
        script->gradient = engine::Gradient({{Color(0, 0, 0), 0}, {Color(1, 1, 1), 1}});
        return script;
    }
    std::unique_ptr<TempDir> dir_;
};

// The top colour is not reached, since the last row samples at 3/4: the red values from row 0 up
// are 0, 64, 128 and 191.
TEST_F(GradientBake, CreateBakesRowsBottomUpAndWritesThePicture) {
    UIGradientScript* script = Make(true);
    script->Create();
    EXPECT_TRUE(Logged("Create"));
    EXPECT_TRUE(Logged("SetColor"));
    ASSERT_EQ(script->uniqueID.size(), 6u);
    for (char c : script->uniqueID)
        EXPECT_NE(std::string(UIGradientScript::GenerateRandom::glyphs).find(c), std::string::npos);
    // The pointer is used from here on, so a failed bake must end the test.
    ASSERT_NE(script->backgroundTexture, nullptr);
    EXPECT_EQ(script->backgroundTexture->width(), 1);
    EXPECT_EQ(script->backgroundTexture->height(), 4);
    EXPECT_EQ(script->backgroundTexture->wrapMode, engine::TextureWrapMode::Clamp);
    EXPECT_EQ(script->backgroundTexture->filterMode, engine::FilterMode::Trilinear);
    // Row i holds the gradient at i / quality: 0, 0.25, 0.5, 0.75.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(script->backgroundTexture->GetPixel32(0, i).r, std::lround(i * 0.25 * 255));
    auto* image = script->gameObject().GetComponent<engine::Image>();
    EXPECT_EQ(image->runtimeSprite, script->sprite);
    EXPECT_EQ(script->sprite->rect.height, 4);
    EXPECT_EQ(script->sprite->pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(script->sprite->pixelsPerUnit, 100);
    // The file is named after the drawn ID, in a folder below the data path set in SetUp.
    std::filesystem::path file = dir_->path() / "StandardAssets" / "Internals" / "UI Gradient" / "Textures" /
                                 (script->uniqueID + ".png");
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file, std::ios::binary);
    // Read in binary mode, since a PNG starts with a byte outside ASCII; the letters "PNG" follow
    // it at positions 1 to 3.
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

// Refresh has to draw again instead of keeping the name. With the fixed seed the two names do not
// differ from run to run, so the comparison is repeatable.
TEST_F(GradientBake, RefreshDrawsANewNameAndResetForgetsIt) {
    UIGradientScript* script = Make(true);
    script->Create();
    std::string first = script->uniqueID;
    script->Refresh();
    EXPECT_NE(script->uniqueID, first);
    EXPECT_EQ(script->uniqueID.size(), 6u);
    script->Reset();
    EXPECT_EQ(script->uniqueID, "");
}

// The first log line shows that Create ran as far as the search for the image; the missing
// "SetColor" shows that it stopped before it painted.
TEST_F(GradientBake, WithoutAnImageNothingIsBaked) {
    UIGradientScript* script = Make(false);
    script->Create();
    EXPECT_TRUE(Logged("SA: UIGradientScript: No image found"));
    EXPECT_FALSE(Logged("SetColor"));
    EXPECT_EQ(script->backgroundTexture, nullptr);
}

// --- The game's labels ---

TEST(GameLabels, EveryTextOfTheGameSceneTakesAStyle) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    int texts = 0;
    // Goes through the world's object list without asking whether an object is active, so labels
    // of closed panels are checked as well.
    for (engine::GameObject* o : engine::World::Get().objects()) {
        auto* text = o->GetComponent<engine::Text>();
        if (text == nullptr)
            continue;
        ++texts;
        auto* style = o->GetComponent<TextScript>();
        // Ends the test at the first label without a style, because the next line reads from the
        // component.
        ASSERT_NE(style, nullptr) << SA::GetHierachyPath(*o) << " has no style";
        EXPECT_NE(style->textType, TextType::none) << SA::GetHierachyPath(*o);
        // The font is set when the script wakes, so a label that has not woken yet is checked for
        // its style type alone.
        if (style->awoken()) {
            EXPECT_EQ(text->font, "DejaVuSans-Bold") << SA::GetHierachyPath(*o);
        }
    }
    // A lower bound, so the test cannot pass by finding no labels to look at.
    EXPECT_GT(texts, 20);
    EXPECT_FALSE(game.LogContains("TextSettings"));
}

}  // namespace

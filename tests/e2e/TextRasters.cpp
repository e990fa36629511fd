// The text renderer's blocks against its own measure: a drawn line is as wide as measured, an
// outline adds its stroke on every side and centres on the fill, wrapping breaks at the right
// space, kerning pulls pairs together, and bytes that are not UTF-8 or glyphs the font lacks
// still take room.
#include <gtest/gtest.h>

#include <string>

#include "RenderHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

using engine::Color;
using engine::Text;
using engine::UiBuilder;
using engine::Vector2;
using Block = engine::sdl::TextRenderer::Block;
using Layout = engine::UiBuilder::Layout;

namespace {

constexpr int kSize = 40;

class TextRasters : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        ASSERT_NE(e2e::Window(), nullptr);  // a current GL context for the textures
        std::string error;
        ASSERT_TRUE(renderer_.Open(&error)) << error;
        canvas_ = UiBuilder::CreateCanvas("Canvas", engine::Canvas::RenderMode::ScreenSpaceOverlay);
    }
    Text* Make(const std::string& s, float width = 2000) {
        return UiBuilder::CreateText("Probe", &canvas_->transform(),
                                     Layout::At({0.5f, 0.5f}, {0, 0}, {width, 400}), s, kSize,
                                     Color::white());
    }
    Vector2 Measure(const std::string& s) { return renderer_.Measure(*Make(s), kSize); }
    // A copy: blocks live until the renderer's next frame.
    Block Draw(Text* text) {
        const Block* block = renderer_.Get(*text, 1);
        return block != nullptr ? *block : Block{};
    }

    engine::sdl::TextRenderer renderer_;
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(TextRasters, ALineIsDrawnAsWideAndAsTallAsMeasured) {
    // Kerned pairs, ink before the pen (j) and past the advance, accents above the capitals.
    const char* accented =
        "\xC3\x9CN\xC3\x8F\xC3\x87\xC3\x96"
        "D\xC3\x89";
    for (const char* s : {"LEVEL 20", "AVATAR WAVE", "jumpy fjord", accented, "0"}) {
        SCOPED_TRACE(s);
        Vector2 measured = Measure(s);
        Block block = Draw(Make(s));
        EXPECT_EQ(block.widthPixels, static_cast<int>(measured.x));
        EXPECT_EQ(block.heightPixels, static_cast<int>(measured.y));
        EXPECT_GT(measured.y, kSize);
        EXPECT_GT(block.inkWidth, 0);
        // The ink, with its clear pixel, lies within the laid-out raster.
        EXPECT_GE(block.inkX, 0);
        EXPECT_GE(block.inkY, 0);
        EXPECT_LE(block.inkX + block.inkWidth, block.widthPixels);
        EXPECT_LE(block.inkY + block.inkHeight, block.heightPixels);
    }
}

TEST_F(TextRasters, AnOutlineAddsItsStrokeOnEverySideCentredOnTheFill) {
    for (float width : {1.0f, 3.0f, 6.0f}) {
        SCOPED_TRACE(width);
        Block plain = Draw(Make("HOW"));
        Text* outlined = Make("HOW");
        outlined->outlineEnabled = true;
        outlined->outlineColor = Color::black();
        outlined->outlineWidth = width;
        Block block = Draw(outlined);
        const int stroke = static_cast<int>(width);
        EXPECT_EQ(block.outlinePixels, stroke);
        EXPECT_EQ(block.widthPixels, plain.widthPixels + 2 * stroke);
        EXPECT_EQ(block.heightPixels, plain.heightPixels + 2 * stroke);
        // The stroke's ink reaches `stroke` beyond the fill's on each side (a pixel for coverage).
        EXPECT_NEAR(plain.inkX + stroke - block.inkX, stroke, 1);
        EXPECT_NEAR(plain.inkY + stroke - block.inkY, stroke, 1);
        EXPECT_NEAR(block.inkWidth - plain.inkWidth, 2 * stroke, 2);
        EXPECT_NEAR(block.inkHeight - plain.inkHeight, 2 * stroke, 2);
    }
}

TEST_F(TextRasters, WrappingBreaksAtTheLastSpaceThatFits) {
    struct Case {
        const char* text;
        const char* fits;    // the widest line the rect is made to hold
        const char* broken;  // the lines it must give
    };
    const Case cases[] = {
        {"one two three", "one two", "one two\nthree"},
        {"one two three", "one tw", "one\ntwo\nthree"},
        {"one two three", "one two three", "one two three"},
        {"unbreakable", "un", "unbreakable"},  // a word wider than the rect stays whole
        {"go on\nstop here now", "stop here", "go on\nstop here\nnow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" within ") + c.fits);
        Block wrapped = Draw(Make(c.text, Measure(c.fits).x + 1));
        Vector2 expected = Measure(c.broken);
        EXPECT_EQ(wrapped.widthPixels, static_cast<int>(expected.x));
        EXPECT_EQ(wrapped.heightPixels, static_cast<int>(expected.y));
    }
}

TEST_F(TextRasters, KerningPullsPairsTogether) {
    for (const char* pair : {"AV", "To", "LT"}) {
        SCOPED_TRACE(pair);
        std::string s(pair);
        float apart = Measure(s.substr(0, 1)).x + Measure(s.substr(1)).x;
        EXPECT_LT(Measure(s).x, apart - 1);
    }
}

TEST_F(TextRasters, BytesThatAreNotUtf8AndMissingGlyphsStillTakeRoom) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string same;
    };
    const Case cases[] = {
        {"A\xFF"
         "B",
         "A" + replacement + "B"},
        {"A\xE2\x82"
         "B",
         "A" + replacement + "B"},  // a character cut short: one U+FFFD
        {"A\xC0\xAF"
         "B",
         "A" + replacement + replacement + "B"},  // an overlong form: each byte
        {"A\xED\xA0\x80"
         "B",
         "A" + replacement + replacement + replacement + "B"},  // a surrogate
        {"A\xE4\xB8\x80"
         "B",
         "A\xE4\xB8\x81"
         "B"},  // two CJK ideographs the font lacks: its .notdef
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.same);
        EXPECT_EQ(Measure(c.text).x, Measure(c.same).x);
        EXPECT_GT(Measure(c.text).x, Measure("AB").x);
        EXPECT_GT(Draw(Make(c.text)).inkWidth, Draw(Make("AB")).inkWidth);
    }
}

}  // namespace

// Colour and fade tweens on UI graphics: exact end values, alpha-only fades and stopping with
// the graphic's object.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "tests/unit/engine/UiTestSupport.h"

using namespace engine;

namespace {

// Starts colour and fade tweens on one image that fills the canvas and checks them partway, after
// the end and after the image's object is gone. Each test starts a tween, advances it frame by
// frame with RunSeconds, then reads the image's colour or, once the image is destroyed, the tween
// handle.
class UiGraphicTweens : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = UiBuilder::CreateCanvas("Canvas");
        image = UiBuilder::CreateImage("Image", &canvas->transform(), UiBuilder::Layout::Stretch(),
                                       Color{1, 0.5f, 0, 1});
    }
    static void RunSeconds(float seconds) {
        // Counts 60 steps to a second. Adding 0.5f before the cast rounds to the nearest step: 0.1
        // s gives 6.5, cut to 6.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Step();
    }
    Image* image = nullptr;
};

TEST_F(UiGraphicTweens, ColorToEndsExactlyOnTheColour) {
    ColorTo(*image, Color{0, 0, 1, 0.5f}, 0.5f);
    RunSeconds(0.25f);
    EXPECT_GT(image->color.b, 0.0f);
    EXPECT_LT(image->color.b, 1.0f);
    RunSeconds(0.5f);
    EXPECT_EQ(image->color, (Color{0, 0, 1, 0.5f}));
}

TEST_F(UiGraphicTweens, FadeToWritesOnlyAlpha) {
    FadeTo(*image, 0, 0.5f);
    RunSeconds(0.25f);
    image->color.g = 1;  // changed meanwhile: kept
    RunSeconds(0.5f);
    EXPECT_EQ(image->color, (Color{1, 1, 0, 0}));
}

TEST_F(UiGraphicTweens, StopsWhenTheObjectIsDestroyed) {
    TweenPtr fade = FadeTo(*image, 0, 0.5f);
    RunSeconds(0.1f);
    Destroy(&image->gameObject());
    RunSeconds(1);
    EXPECT_FALSE(fade->IsActive());
}

}  // namespace

// Best-fit text sizing: the largest size in range whose measured extent fits the rect.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "tests/unit/engine/UiTestSupport.h"

using namespace engine;

namespace {

class UiTextFit : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = UiBuilder::CreateCanvas("Canvas");
        label = UiBuilder::CreateText("txt_level", &canvas->transform(),
                                      UiBuilder::Layout::At({0.5f, 0.5f}, {0, 0}, {200, 50}), "LEVEL", 36);
    }
    void TearDown() override {
        Text::SetMeasureFunction(nullptr);
        UiFixture::TearDown();
    }
    Text* label = nullptr;
};

TEST_F(UiTextFit, PicksTheLargestSizeThatFits) {
    EXPECT_EQ(label->resolvedFontSize(), 36) << "best fit off: the font size";

    label->bestFit = true;
    label->minFontSize = 10;
    label->maxFontSize = 100;
    // Default estimate: 5 characters at 0.5 em fit 200 units up to 80; one line fits 50 units up to 50.
    EXPECT_EQ(label->resolvedFontSize(), 50);
    label->maxFontSize = 30;
    EXPECT_EQ(label->resolvedFontSize(), 30);

    Text::SetMeasureFunction([](const Text&, int size) {
        return Vector2{7.0f * static_cast<float>(size), 1};
    });
    label->maxFontSize = 100;
    EXPECT_EQ(label->resolvedFontSize(), 28);  // 7 x 28 = 196 <= 200 < 7 x 29
    label->minFontSize = 40;
    EXPECT_EQ(label->resolvedFontSize(), 40) << "nothing fits: the minimum";
}

}  // namespace

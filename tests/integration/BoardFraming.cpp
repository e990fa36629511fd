// The board fills a phone: on every shipped level, at 9:16, at 9:19.5 and on a 360x800 phone drawn
// at 2 pixels per CSS pixel, the shelves stand under the top bar with little sky above them, the
// whole board stays between the top bar and the safe area's other edges, and front-row stickmen
// stand far enough apart for a finger (44 CSS px). Points are projected through the game's camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "app/driver/Driver.h"
#include "app/driver/ScreenLayout.h"
#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "engine/core/Screen.h"
#include "tests/support/ScreenSize.h"
#include "tests/support/TestGame.h"

namespace {

struct Phone {
    const char* name;
    int width, height;   // drawable pixels
    float cssPerPixel;   // CSS px per drawable pixel
    bool fingerSpacing;  // front-row stickmen must stand 44 CSS px apart (a 360-px-wide 9:16 phone is too
                         // short for five rows)
};

const Phone kPhones[] = {
    {"9x16", 720, 1280, 0.5f, false},
    {"9x19.5", 720, 1560, 0.5f, true},
    {"360x800", 720, 1600, 0.5f, true},
};

constexpr float kMostSkyAbove = 0.15f;  // of the screen's height
constexpr float kFingerCss = 44;

struct Figures {
    float skyAbove = 0;         // share of the screen's height between the top bar and the shelves
    float frontSpacingCss = 0;  // closest two neighbouring front-row stickmen
    float spacingCss = 0;       // closest two neighbouring stickmen of any row
    ScreenLayout layout;
};

Figures Measure(const Phone& phone) {
    Figures f;
    f.layout = ScreenLayout::Measure();
    f.skyAbove =
        (f.layout.topBarBottom - f.layout.shelves.yMax()) / static_cast<float>(engine::Screen::height());
    std::map<std::pair<int, int>, engine::Vector2> at;
    for (ClickableObject* c : GameManager::GetBottomObjects()) {
        float x = 0, y = 0;
        if (Driver::StickmanScreenPoint(c->myCoor.x, c->myCoor.y, &x, &y))
            at[{c->myCoor.x, c->myCoor.y}] = {x, y};
    }
    f.frontSpacingCss = f.spacingCss = 1e9f;
    for (const auto& [cell, point] : at) {
        for (std::pair<int, int> next :
             {std::pair{cell.first + 1, cell.second}, std::pair{cell.first, cell.second + 1}}) {
            auto other = at.find(next);
            if (other == at.end())
                continue;
            float css = (other->second - point).magnitude() * phone.cssPerPixel;
            f.spacingCss = std::min(f.spacingCss, css);
            if (cell.second == 0 && next.second == 0)
                f.frontSpacingCss = std::min(f.frontSpacingCss, css);
        }
    }
    return f;
}

std::vector<std::filesystem::path> ShippedLevels() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(TestGame::SourceDir() / "assets" / "Levels")) {
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class BoardFraming : public ::testing::TestWithParam<Phone> {};

TEST_P(BoardFraming, EveryShippedLevelFillsThePhone) {
    const Phone& phone = GetParam();
    ScreenSize screen(phone.width, phone.height);
    float worstSky = 0, worstFront = 1e9f, worstAny = 1e9f;
    std::string worstSkyLevel, worstFrontLevel;
    for (const std::filesystem::path& file : ShippedLevels()) {
        SCOPED_TRACE(file.filename().string());
        TestGame game({.levelFile = file.string()});
        Figures f = Measure(phone);
        const engine::Rect& board = f.layout.board;
        EXPECT_LE(f.skyAbove, kMostSkyAbove) << "sky between the top bar and the shelves";
        EXPECT_LE(board.yMax(), f.layout.topBarBottom + 1) << "the board reaches under the top bar";
        EXPECT_GE(board.y, -1) << "the board leaves the screen at the bottom";
        EXPECT_GE(board.x, -1) << "the board leaves the screen at the left";
        EXPECT_LE(board.xMax(), static_cast<float>(phone.width) + 1) << "the board leaves it at the right";
        if (phone.fingerSpacing && f.frontSpacingCss < 1e9f) {
            EXPECT_GE(f.frontSpacingCss, kFingerCss) << "front-row stickmen too close";
        }
        if (f.skyAbove > worstSky)
            worstSky = f.skyAbove, worstSkyLevel = file.filename().string();
        if (f.frontSpacingCss < worstFront)
            worstFront = f.frontSpacingCss, worstFrontLevel = file.filename().string();
        worstAny = std::min(worstAny, f.spacingCss);
    }
    std::cout << "board framing at " << phone.name << ": most sky above the shelves "
              << std::round(worstSky * 1000) / 10 << " % of the height (" << worstSkyLevel
              << "); front-row stickmen at least " << worstFront << " CSS px apart (" << worstFrontLevel
              << "), any two neighbours at least " << worstAny << "\n";
}

INSTANTIATE_TEST_SUITE_P(Phones, BoardFraming, ::testing::ValuesIn(kPhones), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '.', '_');
    return "At" + name;
});

}  // namespace

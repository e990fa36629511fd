// The camera block of GameSettings.json: the shipped framing reads as authored, a file without
// the block takes the defaults, and a bad value stops the load with a message naming the file
// and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/GameSettings.h"
#include "tests/fixtures/TempDir.h"
#include "tests/support/TestGame.h"

namespace {

// Parses the shipped file afresh on each call with the plain JSON library, bypassing GameSettings,
// so a test can compare the loader with the raw text or edit its own copy of the document. A
// missing or malformed file makes parse throw, which fails the calling test.
nlohmann::json Shipped() {
    std::ifstream in(TestGame::SourceDir() / "assets" / "GameSettings.json");
    return nlohmann::json::parse(in);
}

TEST(CameraSettings, TheShippedFramingReadsAsAuthored) {
    std::string error;
    auto settings = GameSettings::Load(TestGame::SourceDir() / "assets" / "GameSettings.json", &error);
    ASSERT_TRUE(settings) << error;
    // Held by value because the document Shipped() returns is gone once this statement ends. The
    // at() calls throw on a missing key, so a value dropped from the shipped file fails here and
    // is not quietly matched against a default.
    const nlohmann::json camera = Shipped().at("camera");
    EXPECT_EQ(settings->camera.types.size(), 4u);
    EXPECT_FLOAT_EQ(settings->camera.defaultFOV, camera.at("defaultFOV").get<float>());
    EXPECT_FLOAT_EQ(settings->camera.types[2].orthographicSize,
                    camera.at("types")[2].at("orthographicSize").get<float>());
    EXPECT_FLOAT_EQ(settings->camera.types[1].rotation.x,
                    camera.at("types")[1].at("rotation")[0].get<float>());
    EXPECT_EQ(settings->camera.fitBoard, camera.at("fitBoard").get<bool>());
}

TEST(CameraSettings, WithoutTheBlockTheDefaultsServe) {
    TempDir dir;
    nlohmann::json doc = Shipped();
    // Everything but the camera block stays as shipped, so the missing block is the only thing the
    // load can react to.
    doc.erase("camera");
    std::string error;
    auto settings = GameSettings::Load(dir.Write("GameSettings.json", doc.dump()), &error);
    ASSERT_TRUE(settings) << error;
    CameraSettings defaults;
    EXPECT_EQ(settings->camera.types.size(), defaults.types.size());
    EXPECT_TRUE(settings->camera.types[1].position == defaults.types[1].position);
    EXPECT_FLOAT_EQ(settings->camera.topBar, defaults.topBar);
}

// One row is one replacement in an otherwise shipped file, so the error can only come from that
// value.
struct BadCamera {
    const char* name;
    const char* pointer;  // JSON pointer into the camera block
    const char* value;    // JSON text
    const char* message;  // part of the error after the file's name
};

class BadCameraBlock : public ::testing::TestWithParam<BadCamera> {};

TEST_P(BadCameraBlock, StopsTheLoadNamingTheField) {
    const BadCamera& bad = GetParam();
    TempDir dir;
    nlohmann::json doc = Shipped();
    // Indexing by pointer creates a member that is not there, which is how "/zoom" adds an unknown
    // one, while "/types/1/rotation" replaces the existing array. Parsing the text lets a row
    // supply JSON of whatever type it needs: -7 a number, "yes" in its quotes a string.
    doc["camera"][nlohmann::json::json_pointer(bad.pointer)] = nlohmann::json::parse(bad.value);
    const auto file = dir.Write("GameSettings.json", doc.dump());
    std::string error;
    EXPECT_FALSE(GameSettings::Load(file, &error));
    // A search limited to position 0 returns 0 only when the message begins with the file's path;
    // a path further in gives npos.
    EXPECT_EQ(error.rfind(file.string(), 0), 0u) << error;
    EXPECT_NE(error.find(bad.message), std::string::npos) << error;
}

// Each row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadCameraBlock,
    ::testing::Values(
        BadCamera{"ThreeTypes", "/types", R"([{}, {}, {}])",
                  "camera.types: expected 4 camera types (0 to 3), found 3"},
        BadCamera{"ShortRotation", "/types/1/rotation", "[55, 0]",
                  "camera.types[1].rotation: expected 3 numbers, found 2"},
        BadCamera{"NegativeViewSize", "/types/2/orthographicSize", "-7", "camera.types[2].orthographicSize"},
        BadCamera{"UnknownMember", "/zoom", "2", "zoom"},
        BadCamera{"NotASwitch", "/fitBoard", R"("yes")", "camera.fitBoard"},
        BadCamera{"ShareAboveOne", "/spaceAbove", "1.5", "camera.spaceAbove: must be between 0 and 1"},
        BadCamera{"FlatView", "/defaultFOV", "0", "camera.defaultFOV: must be between 0 and 180"},
        BadCamera{"TopBarFillsTheScreen", "/topBar", "1300", "camera.topBar, camera.margin"},
        BadCamera{"NoRowsFramed", "/framedShelfRows", "0", "camera.framedShelfRows"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

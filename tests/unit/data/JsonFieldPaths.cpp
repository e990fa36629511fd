// A field's path is spelt only for a message: the links of nested keys and indexes, from a parent
// given as text or made by Key and Index, must read exactly as the built strings did.
#include <gtest/gtest.h>

#include <string>

#include "data/JsonReader.h"

using StandardAssets::FieldPath;
using StandardAssets::JsonReader;
using Json = JsonReader::Json;

namespace {

TEST(JsonFieldPaths, SpellAsTheStringsDid) {
    const std::string text = "camera.types";
    const FieldPath top;
    const FieldPath camera = "camera", fromTextRoot = text;
    const FieldPath types = camera.Key("types");
    const FieldPath pose = types.Index(2);
    const FieldPath position = pose.Key("position");
    const FieldPath fromText = fromTextRoot.Index(2);
    const FieldPath empty = "";
    EXPECT_EQ(top.Key("moveSpeed").str(), "moveSpeed");
    EXPECT_EQ(empty.Index(3).str(), "[3]");
    EXPECT_EQ(position.Index(1).str(), "camera.types[2].position[1]");
    EXPECT_EQ(fromText.Key("position").str(), "camera.types[2].position");
    EXPECT_EQ(fromTextRoot.Key("x").str(), JsonReader::Child(text, "x"));
    EXPECT_EQ(fromTextRoot.Index(12).str(), JsonReader::Element(text, 12));
    EXPECT_TRUE(top.empty());
    EXPECT_FALSE(top.Key("").empty());  // a path below the top is never the top itself
}

// The path reaches the message through every reader, the first fault kept.
TEST(JsonFieldPaths, NameTheFieldInTheMessage) {
    JsonReader reader("GameSettings.json");
    std::optional<Json> doc =
        reader.ParseDocument(R"({"camera": {"types": [{}, {}, {"position": [0, "up", 1]}]}})");
    ASSERT_TRUE(doc);
    const FieldPath camera = "camera";
    const Json* typesValue = JsonReader::Find(*JsonReader::Find(*doc, "camera"), "types");
    const FieldPath types = camera.Key("types");
    const FieldPath pose = types.Index(2);
    const FieldPath position = pose.Key("position");
    float out = 0;
    EXPECT_TRUE(reader.ReadFloat((*typesValue)[2].elements()[0][0], position.Index(0), out));
    EXPECT_FALSE(reader.ReadFloat((*typesValue)[2].elements()[0][1], position.Index(1), out));
    EXPECT_FALSE(reader.RejectUnknownKeys(*doc, "", {"moveSpeed"}));
    EXPECT_EQ(reader.error(),
              "GameSettings.json: camera.types[2].position[1]: expected a number, found a string");

    JsonReader unknown("GameSettings.json");
    EXPECT_FALSE(unknown.RejectUnknownKeys((*typesValue)[2], pose, {"rotation"}));
    EXPECT_EQ(unknown.error(), "GameSettings.json: camera.types[2].position: unknown field");
}

}  // namespace

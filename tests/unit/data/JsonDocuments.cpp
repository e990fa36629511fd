// Asset documents read by JsonReader are exactly what nlohmann's parser builds, value types
// included, and a bad document gets nlohmann's message: over a table of texts and every shipped
// asset file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "data/JsonReader.h"

using StandardAssets::JsonReader;
using Json = JsonReader::Json;

namespace {

// Equal as documents and in every value's type: 1, 1.0 and -0 stay apart; a name given twice
// finds the value nlohmann kept.
bool Same(const Json& a, const nlohmann::json& b) {
    // nlohmann's own comparison treats 1 and 1.0 as equal, so the types are compared first. The
    // branches below can then look at one side's type alone.
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        // Counts distinct names, since a document may repeat one: {"k": 1, "k": 2, "k": [3]} has
        // three members in the text but a single key in nlohmann's object.
        std::set<std::string> names;
        for (const Json& member : a.elements()) names.insert(member.name());
        if (names.size() != b.size())
            return false;
        // With equal counts of distinct names, finding each of nlohmann's keys proves that the two
        // sets match. For a repeated key Find must give the last value, [3] in the example above,
        // because nlohmann keeps that one.
        for (auto ib = b.begin(); ib != b.end(); ++ib) {
            const Json* found = JsonReader::Find(a, ib.key());
            if (found == nullptr || !Same(*found, ib.value()))
                return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!Same(a[i], b[i]))
                return false;
        }
        return true;
    }
    // -0.0 == 0.0 is true for doubles, so the sign bit is compared as well.
    if (a.is_number_float())
        return std::signbit(a.number()) == std::signbit(b.get<double>()) && a.number() == b.get<double>();
    // Comes before the signed case because nlohmann counts unsigned numbers as integers too, and
    // 18446744073709551615 does not fit in an int64.
    if (a.is_number_unsigned())
        return a.unsignedInteger() == b.get<std::uint64_t>();
    if (a.is_number_integer())
        return a.integer() == b.get<std::int64_t>();
    if (a.is_string())
        return a.string() == b.get<std::string>();
    if (a.is_boolean())
        return a.boolean() == b.get<bool>();
    // Null is left, and equal types are all it needs.
    return true;
}

void ExpectAsNlohmann(const std::string& text) {
    JsonReader reader("doc.json");
    std::optional<Json> read = reader.ParseDocument(text);
    // With false as the last argument a bad text gives a discarded value instead of an exception.
    // nlohmann thus decides whether a text is good or bad, and the tables need not say.
    nlohmann::json expected = nlohmann::json::parse(text, nullptr, false);
    if (expected.is_discarded()) {
        EXPECT_FALSE(read) << text;
        EXPECT_EQ(reader.error().rfind("doc.json: malformed JSON: ", 0), 0u) << reader.error();
        try {
            // Parsed again with exceptions on, as the discarded value carries no message. The base
            // exception type is caught because a number too large for a double, such as 1e400,
            // raises out_of_range and not parse_error.
            nlohmann::json ignored = nlohmann::json::parse(text);
            (void)ignored;
        } catch (const nlohmann::json::exception& e) {
            std::string what = e.what();
            // Skips nlohmann's leading tag, as in "[json.exception.parse_error.101] ", and looks
            // for the rest anywhere in the reader's error, which has its own prefix.
            EXPECT_NE(reader.error().find(what.substr(what.find("] ") + 2)), std::string::npos)
                << reader.error() << " vs " << what;
        }
        return;
    }
    ASSERT_TRUE(read) << text << ": " << reader.error();
    EXPECT_TRUE(Same(*read, expected)) << text << "\nnlohmann " << expected.dump();
}

TEST(JsonDocuments, ReadAsNlohmannReadsThem) {
    for (const char* text : {
             R"({"a": 1, "b": -2, "c": 2.5, "d": -0, "e": -0.0, "f": 1e3, "g": 1E-3, "h": 0.1})",
             R"({"big": 18446744073709551615, "bigger": 18446744073709551616, "low": -9223372036854775808,
                 "lower": -9223372036854775809, "huge": 1e400, "tiny": 1e-400})",
             R"({"k": 1, "k": 2, "k": [3]})",
             R"({"s": "plain", "e": "\" \\ \/ \b \f \n \r \t", "u": "\u00e9\ud83d\ude00", "raw": "é"})",
             R"([true, false, null, [], {}, [[]], {"": ""}])",
             " \t\r\n{ \"spaced\" : [ 1 , 2 ] } \n",
             "\xEF\xBB\xBF{\"bom\": true}",
             "7",
             "\"top\"",
             "null",
             "",
             " ",
             "{",
             "}",
             "[1,]",
             "{\"a\":1,}",
             "{\"a\" 1}",
             "{a: 1}",
             "[01]",
             "[1.]",
             "[.5]",
             "[-]",
             "[1e]",
             "[+1]",
             "[tru]",
             "[nul]",
             "{\"a\":1} x",
             "[\"tab\there\"]",
             "[\"\\x\"]",
             "// comment\n{}",
             "[\"unterminated]",
             "[1]\0",
             "[\"\xff\"]",
             "{\"a\":[1,{\"b\":[}]}",
         }) {
        ExpectAsNlohmann(text);
    }
    // As deep as a document may nest (deeper ones are refused: JsonNesting.cpp).
    ExpectAsNlohmann(std::string(JsonReader::kMaxNesting, '[') + std::string(JsonReader::kMaxNesting, ']'));
}

TEST(JsonDocuments, EveryShippedAssetReadsAsNlohmannReadsIt) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SHELF_SOURCE_DIR "/assets")) {
        if (entry.path().extension() != ".json")
            continue;
        // Binary mode keeps the bytes as they are on disk, line endings included.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A failure is reported from inside the shared helper, so this trace is what names the
        // asset.
        SCOPED_TRACE(entry.path().string());
        ExpectAsNlohmann(text.str());
        ++files;
    }
    // Guards against a walk that finds few or no files and so passes without comparing anything.
    EXPECT_GT(files, 40);
}

}  // namespace

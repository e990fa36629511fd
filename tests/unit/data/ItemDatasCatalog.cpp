// The item catalog: the shipped templates, finding by name, and the messages of bad catalogs.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "data/ItemDatas.h"
#include "tests/fixtures/TempDir.h"

// Tests the item catalog with the shipped file, with small inline documents for look-up, defaults
// and moving, and with a table of bad documents paired with their messages. LoadFromFile takes a
// path, while Parse takes the text and the name its messages begin with. Both give a LoadResult,
// whose catalog tests as false on failure and whose error then holds the reason. The tests
// therefore check the catalog before they dereference it.
TEST(ItemDatasCatalog, ShippedCatalogCoversEveryColourButNull) {
    ItemDatas::LoadResult loaded = ItemDatas::LoadFromFile(SHELF_SOURCE_DIR "/assets/ItemDatas.json");
    ASSERT_TRUE(loaded.catalog) << loaded.error;
    std::map<Colors, int> perColour;
    std::set<std::string> names;
    for (const ItemData& item : loaded.catalog->AllItems) {
        ++perColour[item.color];
        // insert gives false in second when the name is already in the set, so a repeated name
        // fails here and is printed.
        EXPECT_TRUE(names.insert(item.name).second) << item.name;
        EXPECT_GE(item.matIndex, 0);
        EXPECT_GE(item.matIndex2, 0);
    }
    // Uses count because operator[] would add the missing key with a zero.
    EXPECT_EQ(perColour.count(Colors::NULL_), 0u);
    for (Colors color : kAllColors) {
        if (color != Colors::NULL_) {
            // A colour without items is created here with 0, so it fails the minimum of two and is
            // named in the output.
            EXPECT_GE(perColour[color], 2) << ToString(color);
        }
    }
    const ItemData* apple = loaded.catalog->Find("Apple");
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->color, Colors::RED);
}

TEST(ItemDatasCatalog, FindGivesTheTemplateOrNothing) {
    ItemDatas::LoadResult loaded = ItemDatas::Parse(
        R"({"AllItems": [{"name": "Apple", "color": "RED", "matIndex": 2, "matIndex2": 3},
                         {"name": "Lemon", "color": "YELLOW"}]})",
        "ItemDatas.json");
    ASSERT_TRUE(loaded.catalog) << loaded.error;
    const ItemDatas& catalog = *loaded.catalog;
    ASSERT_EQ(catalog.AllItems.size(), 2u);
    // Compares addresses, not contents: Find must point at the element inside AllItems rather than
    // at a copy.
    EXPECT_EQ(catalog.Find("Apple"), &catalog.AllItems[0]);
    EXPECT_EQ(catalog.AllItems[0], (ItemData{"Apple", Colors::RED, 2, 3}));
    // Lemon gives neither matIndex nor matIndex2, and both must come out as 0.
    EXPECT_EQ(catalog.AllItems[1], (ItemData{"Lemon", Colors::YELLOW, 0, 0}));
    // Look-up is by exact name, so a different case finds nothing.
    EXPECT_EQ(catalog.Find("apple"), nullptr);
    EXPECT_EQ(catalog.Find(""), nullptr);
}

TEST(ItemDatasCatalog, MovingTheCatalogKeepsTemplateAddresses) {
    ItemDatas::LoadResult loaded =
        ItemDatas::Parse(R"({"AllItems": [{"name": "Pear", "color": "GREEN"}]})", "x");
    ASSERT_TRUE(loaded.catalog);
    // Taken before the move and compared after it. Code that keeps an ItemData pointer relies on
    // the move handing over the storage; a move that copied the items would leave such pointers
    // dangling.
    const ItemData* pear = loaded.catalog->Find("Pear");
    ItemDatas moved = std::move(*loaded.catalog);
    EXPECT_EQ(moved.Find("Pear"), pear);
}

TEST(ItemDatasCatalog, AnEmptyCatalogIsAllowed) {
    // AllItems may be left out altogether and then counts as an empty list, unlike an item's name
    // or color, whose absence is an error.
    ItemDatas::LoadResult loaded = ItemDatas::Parse("{}", "ItemDatas.json");
    ASSERT_TRUE(loaded.catalog) << loaded.error;
    EXPECT_TRUE(loaded.catalog->AllItems.empty());
}

// One row of the table of bad documents.
struct BadCatalog {
    // Becomes the end of the gtest case name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* label;
    const char* json;
    // The start of the expected error; whatever follows it is not compared.
    const char* message;
};

class ItemDatasBadFile : public ::testing::TestWithParam<BadCatalog> {};

TEST_P(ItemDatasBadFile, NamesTheFileAndTheField) {
    ItemDatas::LoadResult loaded = ItemDatas::Parse(GetParam().json, "assets/ItemDatas.json");
    EXPECT_FALSE(loaded.catalog);
    // Cuts the error to the length of the expected message. The Malformed row needs this, since
    // its message stops where the parser's own words begin. An error shorter than the message is
    // kept whole by substr and fails.
    EXPECT_EQ(loaded.error.substr(0, std::string(GetParam().message).size()), GetParam().message)
        << loaded.error;
}

// Indexes in the paths count from zero, so in DuplicateName the second Apple, not the first, is
// reported as AllItems[1]. A new row needs the file name given to Parse at the front of its
// message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemDatasBadFile,
    ::testing::Values(
        BadCatalog{
            "DuplicateName",
            R"({"AllItems": [{"name": "Apple", "color": "RED"}, {"name": "Apple", "color": "GREEN"}]})",
            "assets/ItemDatas.json: AllItems[1].name: duplicate item name \"Apple\""},
        BadCatalog{"UnknownColour", R"({"AllItems": [{"name": "Apple", "color": "REDD"}]})",
                   "assets/ItemDatas.json: AllItems[0].color: unknown colour \"REDD\""},
        BadCatalog{"ColourInLowerCase", R"({"AllItems": [{"name": "Apple", "color": "red"}]})",
                   "assets/ItemDatas.json: AllItems[0].color: unknown colour \"red\""},
        BadCatalog{"MissingName", R"({"AllItems": [{"color": "RED"}]})",
                   "assets/ItemDatas.json: AllItems[0].name: missing"},
        BadCatalog{"EmptyName", R"({"AllItems": [{"name": "", "color": "RED"}]})",
                   "assets/ItemDatas.json: AllItems[0].name: empty"},
        BadCatalog{"MissingColour", R"({"AllItems": [{"name": "Apple"}]})",
                   "assets/ItemDatas.json: AllItems[0].color: missing"},
        BadCatalog{"MaterialSlotAsText",
                   R"({"AllItems": [{"name": "Apple", "color": "RED", "matIndex": "0"}]})",
                   "assets/ItemDatas.json: AllItems[0].matIndex: expected an integer, found a string"},
        BadCatalog{"MaterialSlotWithFraction",
                   R"({"AllItems": [{"name": "Apple", "color": "RED", "matIndex2": 1.5}]})",
                   "assets/ItemDatas.json: AllItems[0].matIndex2: expected an integer, found the number 1.5"},
        BadCatalog{"MisspeltField", R"({"AllItems": [{"name": "Apple", "colour": "RED"}]})",
                   "assets/ItemDatas.json: AllItems[0].colour: unknown field"},
        BadCatalog{"ListNotAnArray", R"({"AllItems": {"name": "Apple"}})",
                   "assets/ItemDatas.json: AllItems: expected an array, found an object"},
        BadCatalog{"EntryNotAnObject", R"({"AllItems": ["Apple"]})",
                   "assets/ItemDatas.json: AllItems[0]: expected an object, found a string"},
        BadCatalog{"Malformed", R"({"AllItems": [)", "assets/ItemDatas.json: malformed JSON: "}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ItemDatasCatalog, AMissingFileIsAnErrorNamingIt) {
    TempDir dir;
    ItemDatas::LoadResult loaded = ItemDatas::LoadFromFile(dir / "ItemDatas.json");
    EXPECT_FALSE(loaded.catalog);
    // Compared in full, with the whole path in front, not just the file name.
    EXPECT_EQ(loaded.error, (dir / "ItemDatas.json").string() + ": no such file");
}

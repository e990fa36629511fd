// The packed board key and its table: two boards share a packed key exactly when they share the
// full text key, over many boards met in random play on shipped and random levels; and the table
// finds what it stored.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "level/authoring/BoardTable.h"
#include "level/authoring/LevelProof.h"
#include "level/authoring/ModelRulesOf.h"
#include "level/authoring/ShippedLevels.h"
#include "tests/support/TestGame.h"

namespace {

const ShippedLevels& Shipped() {
    static const ShippedLevels shipped = [] {
        engine::Log::SetEcho(false);
        return ShippedLevels::Load(TestGame::SourceDir() / "assets");
    }();
    return shipped;
}

using Packed = std::vector<std::uint8_t>;

/// Ordered maps key on the bytes as text: GCC 12 warns falsely on comparing byte vectors.
std::string Text(const Packed& packed) {
    return {packed.begin(), packed.end()};
}

/// Plays `playouts` random games from `start`, packing every board met with a packer made for
/// `start`; the packed keys must merge exactly the boards the full text key merges. Returns the
/// boards compared.
std::size_t ExpectKeysAgree(const BoardModel& start, int playouts, std::mt19937_64& random,
                            const std::string& label) {
    const BoardPacker packer(start);
    std::map<std::string, std::string> byKey;
    std::map<std::string, std::string> byPacked;
    std::size_t boards = 0;
    for (int playout = 0; playout < playouts; ++playout) {
        BoardModel board = start;
        while (true) {
            Packed packed(packer.bytes());
            packer.Pack(board, packed);
            const std::string key = board.Key();
            const auto [k, newKey] = byKey.emplace(key, Text(packed));
            const auto [p, newPacked] = byPacked.emplace(Text(packed), key);
            EXPECT_EQ(k->second, Text(packed)) << label << ": one full key, two packed keys";
            EXPECT_EQ(p->second, key) << label << ": two full keys merged into one packed key";
            if (k->second != Text(packed) || p->second != key)
                return boards;
            // The packed key counts on it: an emptied shelf is gone by the end of the move.
            for (std::size_t i = 0; i < board.shelves().size(); ++i) {
                const ModelShelf& shelf = board.shelves()[i];
                if (shelf.standing && shelf.count == 0 && start.shelves()[i].count > 0)
                    ADD_FAILURE() << label << ": shelf " << i << " stands empty on a settled board";
            }
            ++boards;
            const std::vector<ModelMove> moves = board.Moves();
            if (moves.empty())
                break;
            board.Apply(moves[random() % moves.size()]);
        }
    }
    return boards;
}

TEST(BoardTableKeys, PackedKeyTellsBoardsApartExactlyAsTheFullKey) {
    const ShippedLevels& s = Shipped();
    std::mt19937_64 random(7);
    std::size_t boards = 0;
    for (std::size_t n = 0; n < s.levels.size(); ++n) {
        const LevelProof proof(s.settings, s.levels[n], static_cast<int>(n + 1), n % 2 == 1);
        const std::string label = "level " + std::to_string(n + 1);
        boards += ExpectKeysAgree(proof.start(), 15, random, label);
        // A search may start from a board part-way through, whose pieces have already moved.
        BoardModel later = proof.start();
        for (int move = 0; move < 4; ++move) {
            const std::vector<ModelMove> moves = later.Moves();
            if (moves.empty())
                break;
            later.Apply(moves[random() % moves.size()]);
        }
        boards += ExpectKeysAgree(later, 10, random, label + " from its fourth move");
    }
    EXPECT_GT(boards, 20'000u);
}

/// Random boards with every obstacle: hidden, iced and chained stickmen, gaps in the grid, chained
/// and hidden shelves under glass, a shelf with nothing on it, a locked slot the coins pay for.
LevelScript RandomLevel(std::mt19937_64& random, const std::vector<ItemData>& catalog) {
    LevelScript level;
    level.stages.emplace_back();
    LevelScript::StageData& stage = level.stages[0];
    stage.bottomWidth = stage.topWidth = 2 + static_cast<int>(random() % 5);
    const int rows = 2 + static_cast<int>(random() % 5);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < stage.bottomWidth; ++x) {
            if (random() % 8 == 0)
                continue;
            ClickableData man;
            man.coor = {x, y};
            man.color = catalog[random() % catalog.size()].color;
            man.hidden = random() % 6 == 0;
            man.ice = random() % 7 == 0;
            if (x + 1 < stage.bottomWidth && random() % 6 == 0)
                man.chain = ChainDirection::RIGHT;
            stage.bottomList.push_back(man);
        }
    }
    for (int y = 0; y < rows + 1; ++y) {
        for (int x = 0; x < stage.topWidth; ++x) {
            ShelfData shelf;
            shelf.coor = {x, y};
            shelf.chain = random() % 6 == 0;
            shelf.hidden = random() % 6 == 0;
            const int items = random() % 12 == 0 ? 0 : 1 + static_cast<int>(random() % 3);
            for (int k = 0; k < items; ++k) shelf.items.push_back(&catalog[random() % catalog.size()]);
            stage.topList.push_back(shelf);
        }
    }
    return level;
}

TEST(BoardTableKeys, PackedKeyAgreesWithTheFullKeyOnRandomBoardsWithEveryObstacle) {
    const std::vector<ItemData> catalog = {{"Apple", Colors::RED},   {"Bottle", Colors::BLUE},
                                           {"Pear", Colors::GREEN},  {"Lemon", Colors::YELLOW},
                                           {"Plum", Colors::PURPLE}, {"Carrot", Colors::ORANGE}};
    std::mt19937_64 random(11);
    std::size_t boards = 0;
    for (int n = 0; n < 200; ++n) {
        const LevelScript level = RandomLevel(random, catalog);
        ModelRules rules = ModelRulesOf(Shipped().settings, {});
        rules.shelfGlass = n % 2 == 0;
        rules.directlyToSlot = n % 3 != 0;
        // The first level's rules hold the first finish and the first emptied shelf for the tutorial.
        rules.levelIndex = n % 5 == 0 ? 0 : 1;
        const BoardModel start = BoardModel::FromLevel(level, rules, n % 4 == 0 ? rules.tuning.slotCost : 0);
        boards += ExpectKeysAgree(start, 10, random, "random board " + std::to_string(n));
    }
    EXPECT_GT(boards, 5'000u);
}

TEST(BoardTableKeys, TableKeepsEveryEntryAcrossGrowthAndRefusesPastItsLimit) {
    BoardTable table(5);
    std::map<std::string, std::uint8_t> expected;
    std::mt19937_64 random(3);
    for (int i = 0; i < 20'000; ++i) {
        Packed key(5);
        for (auto& b : key) b = static_cast<std::uint8_t>(random() % 4);  // many repeats
        const auto value = static_cast<std::uint8_t>(1 + random() % 3);
        ASSERT_TRUE(table.Put(key, value));
        expected[Text(key)] = value;
    }
    EXPECT_EQ(table.size(), expected.size());
    for (const auto& [key, value] : expected) EXPECT_EQ(table.Find(Packed(key.begin(), key.end())), value);
    EXPECT_EQ(table.Find(Packed{9, 9, 9, 9, 9}), 0);

    BoardTable small(8, 16 * 1024);
    std::size_t stored = 0;
    for (std::uint64_t i = 0;; ++i) {
        Packed key(8);
        std::memcpy(key.data(), &i, 8);
        if (!small.Put(key, 1))
            break;
        ++stored;
        ASSERT_LT(stored, 100'000u);
    }
    EXPECT_LE(small.memoryBytes(), 16u * 1024);
    EXPECT_EQ(small.size(), stored);
}

}  // namespace

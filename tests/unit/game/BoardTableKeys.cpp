// The packed board key and its table: two boards share a packed key exactly when they share the
// full text key, over many boards met in random play; and the table finds what it stored.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#include "engine/core/Log.h"
#include "level/authoring/BoardTable.h"
#include "level/authoring/LevelProof.h"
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

TEST(BoardTableKeys, PackedKeyTellsBoardsApartExactlyAsTheFullKey) {
    const ShippedLevels& s = Shipped();
    std::mt19937_64 random(7);
    std::size_t boards = 0;
    for (std::size_t n = 0; n < s.levels.size(); n += 3) {
        const LevelProof proof(s.settings, s.levels[n], static_cast<int>(n + 1), n % 2 == 1);
        const BoardPacker packer(proof.start());
        std::map<std::string, std::string> byKey;
        std::map<std::string, std::string> byPacked;
        for (int playout = 0; playout < 40; ++playout) {
            BoardModel board = proof.start();
            while (true) {
                Packed packed(packer.bytes());
                packer.Pack(board, packed);
                const std::string key = board.Key();
                const auto [k, newKey] = byKey.emplace(key, Text(packed));
                const auto [p, newPacked] = byPacked.emplace(Text(packed), key);
                ASSERT_EQ(k->second, Text(packed)) << "level " << n + 1 << ": one full key, two packed keys";
                ASSERT_EQ(p->second, key)
                    << "level " << n + 1 << ": two full keys merged into one packed key";
                ++boards;
                const std::vector<ModelMove> moves = board.Moves();
                if (moves.empty())
                    break;
                board.Apply(moves[random() % moves.size()]);
            }
        }
    }
    EXPECT_GT(boards, 10'000u);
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

// Progress at the edges: a win at the top of the int range, and save files that decode but hold
// values the game cannot use, which must never brick it.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "board/CoinScript.h"
#include "board/GameManager.h"
#include "data/SaveFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"
#include "presentation/CoinMover.h"
#include "tests/fixtures/TempDir.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;
using StandardAssets::SaveData;
using StandardAssets::SaveFile;

namespace {

// The largest int, 2147483647. Adding 1 to it is undefined behaviour, so a counter that starts
// here has to be held in place before the addition, not corrected after it.
constexpr int kMax = std::numeric_limits<int>::max();

// Searches the world by object name and reads the first live match that carries a Text. Objects
// already asked to be destroyed are passed over, so a label left from before a reload is not read.
// When nothing matches, the result names the label, for example "<no txt_level>", so a failed
// comparison tells an absent label from a wrong text.
std::string TextOf(const std::string& name) {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o != nullptr && !o->destroyRequested() && o->activeInHierarchy() && o->name() == name) {
            if (auto* text = o->GetComponent<engine::Text>())
                return text->text;
        }
    }
    return "<no " + name + ">";
}

// Reads from mark 0, so lines logged while the TestGame was still being constructed count too. The
// tests clear the log just before that, which keeps lines of earlier tests out of the search.
bool LoggedSinceStart(const std::string& fragment) {
    for (const engine::LogEntry& e : engine::Log::Since(0)) {
        if (e.text.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

// Under the sanitizer build an overflow anywhere on the way aborts the test.
TEST(ProgressLimits, AWinAtTheTopOfTheRangeStaysThere) {
    // Both counters start at the limit, so whatever the win adds to either of them has to
    // saturate.
    TestGame game({.levelFile = "single.json",
                   .set = {{"level", std::to_string(kMax)}, {"coins", std::to_string(kMax)}}});
    // The shown number is normally the index plus one (index 0 shows as 1). At the limit there is
    // no next int, so index and number are the same.
    EXPECT_EQ(TextOf("txt_level"), "LEVEL 2147483647");
    game.Tap(0, 0);
    game.Settle();
    auto state = nlohmann::json::parse(game.State());
    EXPECT_EQ(state["result"], "win");
    EXPECT_EQ(SA::SaveData.level, kMax);
    EXPECT_EQ(SA::SaveData.coins, kMax);
    // Reading the file back shows that the held value was also written, not just kept in memory.
    EXPECT_EQ(SaveFile::LoadSaveData(game.dataDir() / "save.data", true).data.coins, kMax);

    // The reward flight counts the shown balance up and reloads; the next level plays.
    CoinMover::instance->GetWinCoinsVisual();
    game.Settle();
    // The state is a snapshot in text form, so it is fetched again after the reload.
    state = nlohmann::json::parse(game.State());
    EXPECT_EQ(state["levelNumber"], kMax);
    EXPECT_TRUE(state["isGame"].get<bool>());
    EXPECT_EQ(CoinScript::instance->shown(), kMax);
    EXPECT_EQ(TextOf("txt_level"), "LEVEL 2147483647");
}

// One way to spoil a valid save: the damage changes a single member, and the warning is the text
// the boot has to log for it. The label becomes part of the test name, so it may hold letters and
// digits but no spaces.
struct Impossible {
    const char* label;
    void (*damage)(SaveData&);
    const char* warning;
};

class ImpossibleSave : public ::testing::TestWithParam<Impossible> {};

// The record is damaged before it is encoded, so the file itself decodes and just one value is out
// of range. Level 2 differs from the default 0, which shows that a repair of one member leaves the
// others alone.
TEST_P(ImpossibleSave, PlaysWithTheMemberAtItsDefault) {
    TempDir dir;
    SaveData saved;
    saved.level = 2;
    saved.coins = 40;
    saved.privacyPolicyAccepted = true;
    GetParam().damage(saved);
    dir.Write("save.data", SaveFile::Encode(saved));
    // Cleared before the game is built, because the warning is logged during the boot.
    engine::Log::Clear();

    TestGame game({.dataDir = dir.path()});
    EXPECT_TRUE(LoggedSinceStart(GetParam().warning)) << GetParam().warning;
    // The local record still holds the damage here: with level -4 the game has to start at 0, and
    // in the other cases the saved 2 survives.
    EXPECT_EQ(SA::SaveData.level, saved.level < 0 ? 0 : 2);
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->slots.size(), static_cast<std::size_t>(SA::SaveData.slotCount));
    EXPECT_GE(SA::SaveData.slotCount, 1);
    EXPECT_LE(SA::SaveData.slotCount, SaveData::kMaxSlotCount);
    // Encoding the damaged record again gives the bytes that were written above, so this compares
    // the copy with the file as found.
    EXPECT_EQ(TempDir::ReadBytes(dir / "save.data.corrupt"), SaveFile::Encode(saved))
        << "the file as found is kept before the mended record replaces it";

    // The board takes a tap: something walks to a slot.
    game.Tap(0, 0);
    EXPECT_FALSE(game.LogContains("NO EMPTY SLOT!"));
}

// The slot counts 0 and 524293 lie on either side of the allowed 1 to 8.
INSTANTIATE_TEST_SUITE_P(
    Members, ImpossibleSave,
    ::testing::Values(Impossible{"HalfAMillionSlots", [](SaveData& s) { s.slotCount = 524293; },
                                 "slotCount is 524293, outside 1 to 8; it takes its default 5"},
                      Impossible{"NoSlots", [](SaveData& s) { s.slotCount = 0; },
                                 "slotCount is 0, outside 1 to 8; it takes its default 5"},
                      Impossible{"NegativeLevel", [](SaveData& s) { s.level = -4; },
                                 "level is -4, less than 0; it takes its default 0"},
                      Impossible{"CameraThatLooksAtNothing", [](SaveData& s) { s.cameraType = 77; },
                                 "cameraType is 77, outside 0 to 3; it takes its default 1"}),
    [](const auto& info) { return std::string(info.param.label); });

// Unlike a bad value, an unknown member name costs the whole record: the saved level 6 is not
// carried over and the game starts from 0.
TEST(ProgressLimits, ASaveWithADamagedMemberNameIsKeptAsideAndANewRecordPlays) {
    TempDir dir;
    SaveData saved;
    saved.level = 6;
    std::vector<std::uint8_t> bytes = SaveFile::Encode(saved);
    const std::string name = "slotCount";
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    // Must stop the test here, since the next step writes through the iterator.
    ASSERT_NE(at, bytes.end());
    // Flips the lowest bit of the fifth letter, 'C' (0x43) to 'B' (0x42). The length stays the
    // same, so the rest of the file keeps its offsets.
    at[4] ^= 0x01;  // "slotCount" becomes "slotBount"
    dir.Write("save.data", bytes);
    engine::Log::Clear();

    TestGame game({.dataDir = dir.path()});
    // The byte offset follows from the layout that Encode writes; a change to what precedes this
    // member moves it.
    EXPECT_TRUE(
        LoggedSinceStart("member \"slotBount\" at byte 463 is not a member of StandardAssets.SaveData"));
    EXPECT_EQ(SA::SaveData.level, 0) << "a new record";
    EXPECT_EQ(SA::SaveData.slotCount, 5);
    EXPECT_EQ(GameManager::instance->slots.size(), 5u);
    EXPECT_EQ(TempDir::ReadBytes(dir / "save.data.corrupt"), bytes);
}

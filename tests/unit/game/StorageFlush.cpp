// The data folder is declared changed after each write that browser storage must keep: a save,
// a damaged save or preferences file set aside at boot, an analytics line; a save that failed
// declares nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/device/AnalyticsClient.h"
#include "framework/SA.h"
#include "tests/fixtures/TempDir.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

int Flushes() {
    return engine::HeadlessBackend::Active()->storageFlushes();
}

TEST(StorageFlush, ASaveIsFlushed) {
    TestGame game;
    int before = Flushes();
    SA::Save();
    EXPECT_EQ(Flushes(), before + 1);
}

TEST(StorageFlush, AFailedSaveIsNot) {
    TestGame game;
    TempDir dir;
    // A data folder inside a plain file cannot be created, so the save fails with a warning.
    const auto blocked = dir.Write("file", "x") / "data";
    const auto previous = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(blocked);
    int before = Flushes();
    const auto mark = engine::Log::Mark();
    SA::Save();
    EXPECT_EQ(Flushes(), before);
    bool warned = false;
    for (const auto& entry : engine::Log::Since(mark))
        warned |= entry.text.rfind("SA: could not save to", 0) == 0;
    EXPECT_TRUE(warned) << "the failure is logged";
    engine::Application::SetPersistentDataPath(previous);
}

class DamagedFileSetAsideAtBoot : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedFileSetAsideAtBoot, IsFlushed) {
    int clean = 0;
    {
        TempDir dir;
        TestGame game({.dataDir = dir.path()});
        clean = Flushes();
    }
    TempDir dir;
    dir.Write(GetParam(), "damaged");
    TestGame game({.dataDir = dir.path()});
    EXPECT_TRUE(std::filesystem::exists(dir / (std::string(GetParam()) + ".corrupt")));
    EXPECT_EQ(Flushes(), clean + 1) << "one more than a clean boot: the file set aside";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileSetAsideAtBoot, ::testing::Values("save.data", "preferences.json"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

TEST(StorageFlush, EachAnalyticsLineIsFlushed) {
    TestGame game;
    int before = Flushes();
    SA::Analytics().GameStarted(4);
    SA::Analytics().GameFinished(true, 2.5f, 4);
    EXPECT_EQ(Flushes(), before + 2);
}

}  // namespace

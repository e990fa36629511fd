// A game booted headless for tests: the shipped content (or a level file), a fresh data folder,
// and helpers to tap, click, run and settle frame by frame at 60 Hz.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "app/driver/GameSession.h"

class ClickableObject;
class ShelfObject;
class SlotObject;

struct TestGameOptions {
    std::uint64_t seed = 7;
    /// A level file under tests/fixtures/levels (or an absolute path) played instead of the progression.
    std::string levelFile{};
    /// Save-record members set right after the save record is loaded ("level", "3").
    std::vector<std::pair<std::string, std::string>> set{};
    /// Keep this data folder (to test progress across restarts); a fresh one otherwise.
    std::optional<std::filesystem::path> dataDir{};
    bool boot = true;
    /// Off: the consent dialog is not pre-accepted, so it shows at boot (the boot then stops at it).
    bool acceptConsent = true;
    /// The development build (`--dev`): the DEV button and the developer panel are there.
    bool developmentBuild = false;
};

class TestGame {
public:
    explicit TestGame(TestGameOptions options = {});
    ~TestGame();

    /// Runs a driver line; fails the test on a driver error.
    void Do(const std::string& line);
    void Tap(int x, int y) { Do("tap " + std::to_string(x) + " " + std::to_string(y)); }
    void TapSlot(int i) { Do("tap-slot " + std::to_string(i)); }
    void Click(const std::string& name) { Do("click " + name); }
    void Run(float seconds);
    void Frames(int count);
    void Settle(float maxSeconds = 30);
    /// The state report as the driver prints it.
    std::string State();

    ClickableObject* StickmanAt(int x, int y) const;
    ShelfObject* ShelfAt(int x, int y) const;
    SlotObject* Slot(int i) const;
    /// Rows of the stickmen standing in column x, in grid-list order.
    std::vector<int> RowsOfColumn(int x) const;
    bool LogContains(const std::string& text) const;
    std::uint64_t logMark() const { return logMark_; }
    void MarkLog();
    const std::filesystem::path& dataDir() const { return dataDir_; }
    GameSession& session() { return session_; }
    std::string driverErrors() const { return err_.str(); }

    static std::filesystem::path SourceDir();
    static std::filesystem::path Fixture(const std::string& relative);

private:
    GameSession session_;
    std::ostringstream out_, err_;
    std::unique_ptr<Driver> driver_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::uint64_t logMark_ = 0;
    int line_ = 0;
};

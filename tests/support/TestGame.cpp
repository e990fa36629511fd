// The headless test game.
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/core/Log.h"

namespace {
// Plays the game from test code by feeding text lines to a Driver that sits on one GameSession.
// The constructor resets process-wide state, prepares the session, sends the setup lines and then
// the boot line. Later actions go through Do, which turns a refused line into a test failure,
// except Frames, which steps the session directly. The look-ups read GameManager's static lists
// and instance, so they show the board of the process, not one held by the TestGame. This counter
// keeps the data folders of one process apart.
std::atomic<int> counter{0};
}

std::filesystem::path TestGame::SourceDir() {
    if (const char* dir = std::getenv("SHELF_SOURCE_DIR"))
        return dir;
#ifdef SHELF_SOURCE_DIR
    return SHELF_SOURCE_DIR;
#else
    return std::filesystem::current_path();
#endif
}

std::filesystem::path TestGame::Fixture(const std::string& relative) {
    return SourceDir() / "tests" / "fixtures" / relative;
}

TestGame::TestGame(TestGameOptions options) {
    GameSession::ResetProcess();
    // Every game a test plays checks the board the game keeps against the scene.
    GameManager::verifyBoard = true;
    // The result is dropped on purpose: a mismatch left from an earlier game would otherwise be
    // blamed on this one by the destructor's check.
    GameManager::TakeMismatch();
    engine::Log::SetEcho(false);
    if (options.dataDir) {
        dataDir_ = *options.dataDir;
    } else {
        // Named apart from TempDir's folders, which a test may hand to the game.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("shelfcrew-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder of this name may remain from an earlier run and hold
        // an old save.
        std::filesystem::remove_all(dataDir_);
        // Marks the folder for deletion in the destructor; a folder given by the caller stays, so
        // another TestGame can open it.
        ownsDataDir_ = true;
    }
    SessionOptions session;
    session.assets = SourceDir() / "assets";
    session.dataDir = dataDir_;
    session.seed = options.seed;
    session.developmentBuild = options.developmentBuild;
    if (!options.levelFile.empty()) {
        std::filesystem::path file = options.levelFile;
        session.levelFile = file.is_absolute() ? file : Fixture("levels/" + options.levelFile);
    }
    std::string error = session_.Prepare(session);
    // An EXPECT, because gtest's fatal checks return from the function and cannot be used in a
    // constructor.
    EXPECT_EQ(error, "");
    driver_ = std::make_unique<Driver>(session_, out_, err_);
    if (options.acceptConsent)
        Do("set privacyPolicyAccepted true");
    // Sent in the order given and before the boot line, so the boot already sees these values.
    for (const auto& [member, value] : options.set) Do("set " + member + " " + value);
    if (options.boot)
        Do("run 0");
    MarkLog();
}

TestGame::~TestGame() {
    EXPECT_EQ(GameManager::TakeMismatch(), "") << "the board the game keeps drifted from the scene";
    driver_.reset();
    GameSession::ResetProcess();
    if (ownsDataDir_) {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the test process.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void TestGame::Do(const std::string& line) {
    // err_ gathers the errors of the whole game, so the length before the line is used to show
    // just what this line added.
    std::string before = err_.str();
    bool ok = driver_->Execute(line, ++line_);
    EXPECT_TRUE(ok) << "driver line '" << line << "': " << err_.str().substr(before.size());
}

void TestGame::Run(float seconds) {
    Do("run " + std::to_string(seconds));
}

void TestGame::Frames(int count) {
    for (int i = 0; i < count; ++i) session_.Step();
}

void TestGame::Settle(float maxSeconds) {
    Do("settle " + std::to_string(maxSeconds));
}

std::string TestGame::State() {
    // Empties the buffer first, so the returned text holds this report and not the output of
    // earlier lines.
    out_.str("");
    Do("state");
    return out_.str();
}

ClickableObject* TestGame::StickmanAt(int x, int y) const {
    for (ClickableObject* c : GameManager::GetBottomObjects()) {
        if (c->myCoor.x == x && c->myCoor.y == y)
            return c;
    }
    return nullptr;
}

ShelfObject* TestGame::ShelfAt(int x, int y) const {
    for (ShelfObject* s : GameManager::GetTopObjects()) {
        if (s->myCoor.x == x && s->myCoor.y == y)
            return s;
    }
    return nullptr;
}

SlotObject* TestGame::Slot(int i) const {
    if (GameManager::instance == nullptr || i < 0 ||
        i >= static_cast<int>(GameManager::instance->slots.size())) {
        return nullptr;
    }
    return GameManager::instance->slots[static_cast<std::size_t>(i)];
}

std::vector<int> TestGame::RowsOfColumn(int x) const {
    std::vector<int> rows;
    for (ClickableObject* c : GameManager::GetBottomObjects()) {
        if (c->myCoor.x == x)
            rows.push_back(c->myCoor.y);
    }
    return rows;
}

bool TestGame::LogContains(const std::string& text) const {
    return engine::Log::Contains(logMark_, text);
}

void TestGame::MarkLog() {
    logMark_ = engine::Log::Mark();
}

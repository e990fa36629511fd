// The driver and the command line as a tester uses them: bad lines and flags, a won level leading
// through the coin reward to the next level, progress surviving a restart, and replay determinism.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/driver/CommandLine.h"
#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "framework/SA.h"
#include "tests/fixtures/TempDir.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

struct BadLine {
    // A whole script with its newlines; the bad line need not be the first.
    const char* script;
    // Matched as a part of the error output, so a case may give just the beginning of a message.
    const char* message;
};

class DriverErrors : public ::testing::TestWithParam<BadLine> {};

// Builds the session by hand, because the test needs the driver's exit code and error stream. Each
// script must end with code 2 and an error that names the line, counted from 1.
TEST_P(DriverErrors, StopTheRunWithTheLineAndWhatIsWrong) {
    // Part of the game's state belongs to the process and outlives a session. It is cleared before
    // the run and again at the end, so that neither this test nor the next one starts with
    // leftovers.
    GameSession::ResetProcess();
    GameSession session;
    SessionOptions options;
    options.assets = TestGame::SourceDir() / "assets";
    // The process id in the name keeps test processes that run at the same time out of each
    // other's save files.
    options.dataDir =
        std::filesystem::temp_directory_path() / ("shelfcrew-driver-" + std::to_string(::getpid()));
    // Prepare reports failure as text, so an empty string means success.
    ASSERT_EQ(session.Prepare(options), "");
    std::ostringstream out, err;
    Driver driver(session, out, err);
    std::istringstream script(GetParam().script);
    EXPECT_EQ(driver.Run(script), 2);
    EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
    std::filesystem::remove_all(*options.dataDir);
    GameSession::ResetProcess();
}

INSTANTIATE_TEST_SUITE_P(
    Driver, DriverErrors,
    ::testing::Values(
        BadLine{"state\njump 1 2\n", "error: line 2: unknown command \"jump\""},
        BadLine{"# comment\n\ntap 1\n", "error: line 3: tap takes two whole numbers X Y"},
        BadLine{"tap a b\n", "error: line 1: tap takes two whole numbers"},
        BadLine{"set levle 3\n", "error: line 1: "}, BadLine{"set level three\n", "error: line 1: "},
        BadLine{"run -1\n", "error: line 1: run takes a number of seconds"},
        BadLine{"settle soon\n", "error: line 1: settle takes an optional number of seconds"},
        BadLine{"state extra\n", "error: line 1: state takes no argument"},
        BadLine{"set privacyPolicyAccepted true\nclick btn_nowhere\n",
                "error: line 2: no active UI element named \"btn_nowhere\""},
        BadLine{"set privacyPolicyAccepted true\ntap-slot 9\n", "error: line 2: no slot 9"},
        BadLine{"screenshot shot.png\n", "error: line 1: screenshot: not available headless"},
        BadLine{"alert\n", "error: line 1: alert takes the label of a button"},
        BadLine{"set privacyPolicyAccepted true\nalert OK\n",
                "error: line 2: alert: no alert is waiting for an answer"},
        BadLine{"alert Cancel\n",
                "error: line 1: alert: the alert \"Privacy Policy\" has no button \"Cancel\" (it has "
                "\"OK\", \"Privacy Policy\")"},
        BadLine{"set privacyPolicyAccepted true\nstate\nrun 1e9\n",
                "error: line 3: run takes a number of seconds from 0 to 86400, not \"1e9\""},
        BadLine{"run 1e300\n", "error: line 1: run takes a number of seconds from 0 to 86400"},
        BadLine{"run 0x10\n", "error: line 1: run takes a number of seconds from 0 to 86400, not \"0x10\""},
        BadLine{"run nan\n", "error: line 1: run takes a number of seconds"},
        BadLine{"settle 86401\n",
                "error: line 1: settle takes an optional number of seconds from 0 to 86400"},
        BadLine{"settle inf\n", "error: line 1: settle takes an optional number of seconds"},
        BadLine{"run 86400.001\n",
                "error: line 1: run takes a number of seconds from 0 to 86400, not \"86400.001\""},
        BadLine{"settle 86400.001\n",
                "error: line 1: settle takes an optional number of seconds from 0 to 86400"},
        // The save file's ranges hold for set, before the boot and after it.
        BadLine{"set slotCount 0\n", "error: line 1: slotCount takes a whole number from 1 to 8, not \"0\""},
        BadLine{"set slotCount 2147483647\n", "error: line 1: slotCount takes a whole number from 1 to 8"},
        BadLine{"set coins -1\n",
                "error: line 1: coins takes a whole number from 0 to 2147483647, not \"-1\""},
        BadLine{"set privacyPolicyAccepted true\nstate\nset level -1\n",
                "error: line 3: level takes a whole number from 0 to 2147483647, not \"-1\""},
        BadLine{"set privacyPolicyAccepted true\nstate\nset sound loud\n",
                "error: line 3: sound takes true or false, not \"loud\""},
        BadLine{"set privacyPolicyAccepted true\nclick \x1b[2J\n",
                "error: line 2: no active UI element named \"\\x1B[2J\""},
        BadLine{"jump\xff\x01 1\n", "error: line 1: unknown command \"jump\\xFF\\x01\""}));

/// A script run on a fresh game: the exit code, what went to stdout and to stderr.
struct Ran {
    // 0 when the script ran through, 2 when a line stopped it.
    int code;
    std::string out, err;
};
// Takes any stream, so that a test can pass one that never ends. The temporary folder is declared
// before the session and therefore outlives it, since locals are destroyed in reverse order. The
// outputs are returned as copies, because the streams end with the function.
Ran RunScript(std::istream& script) {
    GameSession::ResetProcess();
    TempDir data;
    GameSession session;
    SessionOptions options;
    options.assets = TestGame::SourceDir() / "assets";
    options.dataDir = data.path();
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile in a
    // function that returns one.
    EXPECT_EQ(session.Prepare(options), "");
    std::ostringstream out, err;
    Driver driver(session, out, err);
    const int code = driver.Run(script);
    GameSession::ResetProcess();
    return {code, out.str(), err.str()};
}

/// One endless line of "tap 1 1 1 ...", made as it is read and never held: counts what was taken.
class EndlessLine : public std::streambuf {
public:
    // Grows by a whole chunk at a time, so it counts bytes handed to the stream, which can be more
    // than the driver has used.
    std::size_t taken = 0;

protected:
    // The stream calls this when its buffer is used up, and the same chunk is filled again each
    // time. No newline is ever produced, so a reader waiting for the end of the line would go on
    // until the limit below.
    int_type underflow() override {
        // The first four characters spell the command; after them even positions hold a 1 and odd
        // ones a space. 4095 is odd, so a chunk ends in a space.
        for (std::size_t i = 0; i < sizeof chunk_; ++i)
            chunk_[i] = i < 4 ? "tap "[i] : (i % 2 == 0 ? '1' : ' ');
        // A limit only so that a driver that reads the whole line ends (and fails) instead of
        // filling memory.
        if (taken > (64u << 20))
            return traits_type::eof();
        taken += sizeof chunk_;
        // Makes the whole chunk readable from its start. The first character is returned but not
        // consumed, as underflow requires.
        setg(chunk_, chunk_, chunk_ + sizeof chunk_);
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    char chunk_[4096];
};

TEST(DriverLines, AnEndlessLineIsRefusedBeforeItIsReadWhole) {
    EndlessLine endless;
    std::istream script(&endless);
    const Ran ran = RunScript(script);
    EXPECT_EQ(ran.code, 2);
    // rfind from position 0 can match nowhere but at the start, so this says that the error output
    // begins with the message.
    EXPECT_EQ(
        ran.err.rfind("error: line 1: longer than the 4096 bytes a line may have (it starts \"tap 1 1 1", 0),
        0u)
        << ran.err.substr(0, 200);
    EXPECT_LT(ran.err.size(), 200u) << "the message quotes a short prefix of the line only";
    // Two chunks are allowed, 8192 bytes, because the first holds exactly the 4096 a line may have
    // and one more byte is needed to know that the line is too long.
    EXPECT_LE(endless.taken, 2 * Driver::kMaxLineBytes) << "read no further than the limit";
}

struct LineLength {
    // Becomes the end of the test's name, so it may hold letters and digits but no spaces.
    const char* name;
    // Length of the line without its newline.
    std::size_t bytes;
    bool accepted;
};

class DriverLineLength : public ::testing::TestWithParam<LineLength> {};

TEST_P(DriverLineLength, UpToTheLimitIsALineAndPastItAnError) {
    // A comment of the given length, then a state line that runs only when the comment passed.
    std::string comment(GetParam().bytes, 'x');
    // Turns the filler into a comment, so that nothing but its length can make the driver refuse
    // it.
    comment[0] = '#';
    std::istringstream script(comment + "\nstate\n");
    const Ran ran = RunScript(script);
    EXPECT_EQ(ran.code, GetParam().accepted ? 0 : 2) << ran.err;
    // The state's JSON is on stdout exactly when the second line ran. This shows that an accepted
    // comment does not swallow the line after it, and that a refused one stops the script.
    EXPECT_EQ(ran.out.find("\"scene\"") != std::string::npos, GetParam().accepted) << ran.out;
    if (!GetParam().accepted) {
        EXPECT_EQ(ran.err.rfind("error: line 1: longer than the 4096 bytes", 0), 0u) << ran.err;
    }
}

// The two lengths sit on either side of the limit, 4096 and 4097 bytes, so an error of one in the
// comparison fails one of them.
INSTANTIATE_TEST_SUITE_P(Lines, DriverLineLength,
                         ::testing::Values(LineLength{"AtTheLimit", Driver::kMaxLineBytes, true},
                                           LineLength{"PastIt", Driver::kMaxLineBytes + 1, false}),
                         [](const ::testing::TestParamInfo<LineLength>& info) { return info.param.name; });

TEST(DriverLines, BytesThatAreNotPrintableAreEscapedInErrors) {
    using namespace std::string_literals;
    // The s suffix is needed: without it the literal would be taken as a C string and end at the
    // \0, and the bytes under test would never reach the driver.
    std::istringstream script("set privacyPolicyAccepted true\nset level \0\xff"s + std::string(500, 'x') +
                              "\n");
    const Ran ran = RunScript(script);
    EXPECT_EQ(ran.code, 2);
    EXPECT_NE(
        ran.err.find("error: line 2: level takes a whole number from 0 to 2147483647, not \"\\x00\\xFFxxx"),
        std::string::npos)
        << ran.err;
    // The raw bytes must be gone, not merely accompanied by their escaped form.
    EXPECT_EQ(ran.err.find('\0'), std::string::npos);
    EXPECT_EQ(ran.err.find('\xff'), std::string::npos);
    // The value is more than 500 bytes long, so a message this short must have cut it.
    EXPECT_LT(ran.err.size(), 200u);
}

TEST(DriverState, IsOneValidJsonLineWhateverTheLogHolds) {
    TestGame game({.levelFile = "single.json"});
    // The bytes FF and FE cannot occur in UTF-8, and the JSON library by default throws when it is
    // asked to write such a string. The state must come out all the same, with each bad byte
    // replaced by U+FFFD, which is EF BF BD in UTF-8; hence the two replacement characters
    // expected below.
    engine::Log::Warning("SA: could not save to /data/\xFF\xFEshelfcrew/save.data: Read-only file system");
    const std::string line = game.State();
    // The first newline is also the last character, so the JSON has no line break inside it.
    ASSERT_EQ(line.find('\n'), line.size() - 1) << "one line";
    nlohmann::json state = nlohmann::json::parse(line);
    bool found = false;
    for (const auto& entry : state["log"]) {
        if (entry["text"] ==
            "SA: could not save to /data/\xEF\xBF\xBD\xEF\xBF\xBDshelfcrew/save.data: Read-only file "
            "system") {
            found = true;
        }
    }
    EXPECT_TRUE(found) << line;
}

TEST(DriverRun, AcceptsDecimalSecondsUpToTheLimit) {
    TestGame game({.levelFile = "single.json"});
    // The game has already run for some time when the test gets it, so the difference is measured:
    // 0.5 and 1e0 seconds add up to 1.5.
    const double before = nlohmann::json::parse(game.State())["time"];
    game.Do("run 0.5");
    game.Do("run 1e0");
    const double after = nlohmann::json::parse(game.State())["time"];
    EXPECT_NEAR(after - before, 1.5, 1e-6);
}

// Levels are read when played: a broken one ends the run at boot, naming the file.
TEST(DriverErrors, ABrokenLevelFileStopsTheBootNamingIt) {
    GameSession::ResetProcess();
    // Works on a copy of the assets, because one level file is about to be overwritten and the
    // shipped ones must stay as they are.
    TempDir assets;
    const std::filesystem::path shipped = TestGame::SourceDir() / "assets";
    std::filesystem::copy(
        shipped, assets.path(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The width is a string where a number belongs. The file is still valid JSON, so the fault is
    // found when the fields are read, and the message can give the path stages[0].topWidth.
    const std::filesystem::path broken =
        assets.Write("Levels/Level 2.json", R"({"stages": [{"topWidth": "3"}]})");
    GameSession session;
    SessionOptions options;
    options.assets = assets.path();
    options.dataDir = assets / "data";
    ASSERT_EQ(session.Prepare(options), "");
    std::ostringstream out, err;
    Driver driver(session, out, err);
    std::istringstream script("set privacyPolicyAccepted true\nset level 1\nstate\n");
    EXPECT_EQ(driver.Run(script), 2);
    EXPECT_NE(err.str().find("error: line 3: " + broken.string() + ": stages[0].topWidth: "),
              std::string::npos)
        << err.str();
    GameSession::ResetProcess();
}

TEST(DriverTaps, AnEmptyCellWarnsAndDoesNothingElse) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    game.Tap(4, 4);
    // A warning and not an error: the command was well formed, it just found nobody there, and the
    // run goes on.
    EXPECT_NE(game.driverErrors().find("warning: line"), std::string::npos);
    EXPECT_NE(game.driverErrors().find("no stickman at (4, 4)"), std::string::npos);
    EXPECT_TRUE(SA::IsGame());
}

struct Flags {
    std::vector<std::string> args;
    const char* error;  // empty: accepted
};

class CommandLineFlags : public ::testing::TestWithParam<Flags> {};

// Parse returns an empty optional on failure and puts the reason in the error string. That reason
// is matched in part, so a case can name just the words that matter.
TEST_P(CommandLineFlags, AcceptOrNameTheFault) {
    std::string error;
    auto parsed = CommandLine::Parse(GetParam().args, &error);
    if (std::string(GetParam().error).empty()) {
        EXPECT_TRUE(parsed.has_value()) << error;
    } else {
        EXPECT_FALSE(parsed.has_value());
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

// A lone - stands for standard input after --script but is refused after --record, which needs a
// real file. Recording is also refused together with --headless or --script, while --record with a
// file name alone is fine.
INSTANTIATE_TEST_SUITE_P(
    Program, CommandLineFlags,
    ::testing::Values(
        Flags{{"--headless", "--script", "-", "--seed", "9", "--size", "720x1280"}, ""},
        Flags{{"--help"}, ""}, Flags{{"--fullscreen"}, "unknown flag '--fullscreen'"},
        Flags{{"--seed", "-3"}, "--seed needs a non-negative whole number"},
        Flags{{"--size", "wide"}, "--size needs WIDTHxHEIGHT"},
        Flags{{"--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
        Flags{{"--script"}, "--script needs a file name"},
        Flags{{"--record", "-"}, "--record needs a file name"}, Flags{{"--record", "taps.txt"}, ""},
        Flags{{"--record", "taps.txt", "--headless"}, "it cannot be used with --headless"},
        Flags{{"--script", "play.txt", "--record", "taps.txt"}, "it cannot be used with --script"},
        Flags{{"--headless", "--script", "/"}, "--script /: is a folder, not a driver script"}));

// A FIFO would block the open and a device would be read without end: both are refused from their
// stat alone, before anything is opened.
TEST(CommandLineScript, OnlyARegularFileOrStandardInput) {
    TempDir dir;
    const auto fifo = dir / "script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto file = dir.Write("script.txt", "state\n");
    std::string error;
    EXPECT_FALSE(CommandLine::Parse({"--headless", "--script", fifo.string()}, &error));
    // Compared in full, because the message also has to tell the user what to give instead.
    EXPECT_EQ(error,
              "--script " + fifo.string() +
                  ": is not a regular file (a device or a FIFO); give a file, or - for standard input");
    EXPECT_TRUE(CommandLine::Parse({"--headless", "--script", file.string()}, &error)) << error;
    EXPECT_TRUE(CommandLine::Parse({"--headless", "--script", "-"}, &error)) << error;
}

TEST(CommandLineFlags, DevAsksForTheDevelopmentBuild) {
    std::string error;
    // The result is used without a check, so both argument lists have to parse.
    EXPECT_TRUE(CommandLine::Parse({"--headless", "--dev"}, &error)->session.developmentBuild) << error;
    EXPECT_FALSE(CommandLine::Parse({"--headless"}, &error)->session.developmentBuild) << error;
    EXPECT_NE(std::string(CommandLine::Usage()).find("--dev"), std::string::npos);
}

TEST(LevelToLevel, WinCoinsReloadTheGameSceneWithTheNextLevel) {
    TestGame game({.set = {{"level", "0"}}});
    game.Do("tap 0 0");
    game.Do("tap 1 0");
    game.Do("tap 2 0");
    game.Settle();
    auto won = nlohmann::json::parse(game.State());
    ASSERT_EQ(won["result"], "win") << won.dump();
    // The win alone has moved the record on to level 1 and paid the 5 coins; Continue has not been
    // clicked yet.
    EXPECT_EQ(won["level"], 1);
    EXPECT_EQ(won["coins"], 5);
    std::int64_t loads = game.session().scenesLoaded();
    game.Click("btn_continue");
    game.Settle();
    // Compared with the count taken before the click, this shows that a scene was loaded and the
    // old one not simply reset.
    EXPECT_GT(game.session().scenesLoaded(), loads);
    auto next = nlohmann::json::parse(game.State());
    EXPECT_EQ(next["result"], "none");
    // The number shown to the player counts from one, so stored level 1 is number 2.
    EXPECT_EQ(next["levelNumber"], 2);
    EXPECT_TRUE(next["isGame"].get<bool>());
}

TEST(LevelToLevel, ProgressSurvivesARestart) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("shelfcrew-restart-" + std::to_string(::getpid()));
    // Process ids are used again, so a folder left by an earlier run could carry the same name and
    // bring its progress along.
    std::filesystem::remove_all(dir);
    {
        // The inner scope ends the first game before the second one opens the same folder, as a
        // real restart would. Without it two games would be alive at once.
        TestGame game({.dataDir = dir});
        game.Do("tap 0 0");
        game.Do("tap 1 0");
        game.Do("tap 2 0");
        game.Settle();
        ASSERT_EQ(SA::SaveData.level, 1);
        SA::SaveData.coins += 50;  // bought nothing, saved nothing: must not persist
    }
    {
        TestGame game({.dataDir = dir});
        EXPECT_EQ(SA::SaveData.level, 1);
        // The 5 coins of the win were saved with it; the 50 added afterwards in memory are gone.
        EXPECT_EQ(SA::SaveData.coins, 5);
    }
    std::filesystem::remove_all(dir);
}

std::string Replay(std::uint64_t seed, bool music = false) {
    TestGame game({.seed = seed,
                   .levelFile = "collect_order.json",
                   .set = {{"level", "3"}, {"music", music ? "true" : "false"}}});
    std::string all;
    for (const char* line : {"tap 0 0", "run 0.3", "tap 1 0", "settle", "tap 2 0", "settle"}) {
        game.Do(line);
        all += game.State();
    }
    return all;
}

/// FNV-1a, 64 bits: the same value from every compiler and standard library, unlike std::hash.
std::uint64_t Fnv1a64(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Read as unsigned: where char is signed, a byte above 0x7F would be widened to a negative
    // number and change the upper bits of the hash as well.
    for (unsigned char byte : text) {
        hash ^= byte;
        // Unsigned multiplication wraps at 64 bits by definition, and the algorithm relies on
        // that. The XOR has to come first; the other order is plain FNV-1, with different values.
        hash *= 0x100000001b3ull;
    }
    return hash;
}

TEST(Replay, ScriptAndSeedReplayIdentically) {
    std::string first = Replay(11);
    // Both runs share one process, so this also fails when the first game leaves something behind
    // that changes the second.
    EXPECT_EQ(first, Replay(11));
    EXPECT_EQ(Replay(11, true), Replay(11, true)) << "the music's gains replay too";
    // The golden hash of the replay's states, the music switched off: its states are the ones
    // reported before there was music. When play changes on purpose, this fails and prints
    // the new value: review the change in the states, then update the value here.
    constexpr std::uint64_t kGoldenHash = 0x2691496171d4273cull;
    // Comparing two runs cannot notice a change that affects both alike; the stored hash can. It
    // is taken from the run without music that is already in hand.
    const std::uint64_t hash = Fnv1a64(first);
    EXPECT_EQ(hash, kGoldenHash) << "replay hash changed: new value 0x" << std::hex << hash << "\nstates:\n"
                                 << first;
}

}  // namespace

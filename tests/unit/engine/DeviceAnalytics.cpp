// The analytics log: one JSON line per event in the data folder, appended and flushed, with the
// headless clock's time and a session id; the backend receives the event itself. Anything but a
// regular file in the log's place is reported and left alone, without blocking.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/AnalyticsClient.h"

using namespace engine;

namespace {

// The persistent data path is pointed at a folder of the running test, clients send events, and
// the log is read back from disk as text and as JSON. That path is shared by the whole process, so
// it is saved before each test and put back afterwards. The clock starts from a fixed moment at
// each reset and moves only with world steps, which lets times be compared as exact text. The last
// two tests put something other than a regular file at the log path before a client writes.
class Analytics : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        previous_ = Application::persistentDataPath();
        // Naming the folder after the test keeps tests that run side by side from deleting each
        // other's log.
        folder_ = std::filesystem::temp_directory_path() / "shelf_engine_tests" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The log is appended to, so lines left by a run that was cut short would upset the
        // counts.
        std::filesystem::remove_all(folder_);
        Application::SetPersistentDataPath(folder_);
    }
    void TearDown() override {
        Application::SetPersistentDataPath(previous_);
        std::filesystem::remove_all(folder_);
    }
    static std::vector<std::string> Lines() {
        // The file is opened afresh on each call, so only lines that have really left the client's
        // buffers are seen. A missing file gives an empty list.
        std::ifstream in(AnalyticsClient::LogPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i)
            World::Get().Step(1.0f / 60);
    }
    // The ordered variant keeps the fields as they stand in the line; plain json would sort them
    // by name and hide their order.
    static std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : object.items()) keys.push_back(key);
        return keys;
    }

    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

TEST_F(Analytics, EventsAreWrittenAsTheyHappen) {
    AnalyticsClient client;
    // Rounded to 210 frames, this puts the clock 3.5 s past its start, hence the .500Z expected
    // below.
    Run(3.5f);
    client.GameStarted(3);
    ASSERT_EQ(Lines().size(), 1u);  // on disk before the client is gone

    Run(1.0f);
    client.GameFinished(true, 12.0f, 3);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);

    auto started = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(Keys(started), (std::vector<std::string>{"time", "session", "event", "level"}));
    EXPECT_EQ(started["time"], "2025-01-01T00:00:03.500Z");
    EXPECT_EQ(started["session"], client.sessionId());
    EXPECT_EQ(started["event"], "game_started");
    EXPECT_EQ(started["level"], 3);

    auto finished = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(Keys(finished),
              (std::vector<std::string>{"time", "session", "event", "complete", "score", "level"}));
    EXPECT_EQ(finished["time"], "2025-01-01T00:00:04.500Z");
    EXPECT_EQ(finished["complete"], true);
    EXPECT_TRUE(finished["score"].is_number_float());
    // The raw text is checked because a whole score must keep its fraction: compared as numbers,
    // 12 and 12.0 would be equal.
    EXPECT_NE(lines[1].find("\"score\":12.0"), std::string::npos) << lines[1];
    EXPECT_EQ(finished["level"], 3);
}

TEST_F(Analytics, ClientsAppendToOneLog) {
    AnalyticsClient first;
    first.StartSession();
    first.GameStarted(1);
    // Created while the first client is still alive, so neither may hold the log for itself or
    // empty it on opening.
    AnalyticsClient second;
    second.StartSession();
    second.GameFinished(false, 0.1f, 1);

    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    std::vector<std::string> events, sessions;
    for (const std::string& line : lines) {
        auto object = nlohmann::json::parse(line);
        events.push_back(object["event"]);
        sessions.push_back(object["session"]);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"session_started", "game_started", "session_started",
                                                "game_finished"}));
    EXPECT_EQ(sessions, (std::vector<std::string>{first.sessionId(), first.sessionId(), second.sessionId(),
                                                  second.sessionId()}));
    // The clock has not moved between the two clients, so the time alone cannot tell their
    // sessions apart.
    EXPECT_NE(first.sessionId(), second.sessionId());
    // The comma pins the end of the number. The float 0.1f widened to a double would print as
    // 0.10000000149011612 and fail to match.
    EXPECT_NE(lines[3].find("\"score\":0.1,"), std::string::npos) << lines[3];
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(first.sessionId().rfind("20250101T000000Z-", 0), 0u) << first.sessionId();
}

TEST_F(Analytics, TheBackendGetsTheEventWithoutTimeOrSession) {
    AnalyticsClient client;
    client.GameStarted(2);
    client.GameFinished(false, 0, 2);
    std::vector<nlohmann::json> events = HeadlessBackend::Active()->TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    // Whole objects are compared, so an extra time or session field would fail, while the order of
    // the fields does not matter.
    EXPECT_EQ(events[0], (nlohmann::json{{"event", "game_started"}, {"level", 2}}));
    EXPECT_EQ(events[1], (nlohmann::json{
                             {"event", "game_finished"}, {"complete", false}, {"score", 0.0}, {"level", 2}}));
}

TEST(AnalyticsTime, FormatsUtcWithMilliseconds) {
    using namespace std::chrono;
    // One millisecond before the end of a leap day: rounding up anywhere would carry over into
    // March.
    sys_days leapDay = year{2024} / February / 29;
    auto time = leapDay + hours{23} + minutes{59} + seconds{59} + milliseconds{999};
    EXPECT_EQ(AnalyticsClient::FormatTime(time), "2024-02-29T23:59:59.999Z");
}

}  // namespace

TEST_F(Analytics, AFifoInTheLogsPlaceIsReportedAndLeftAloneWithoutBlocking) {
    // The client has not run yet, and mkfifo does not create parent folders.
    std::filesystem::create_directories(folder_);
    ASSERT_EQ(::mkfifo(AnalyticsClient::LogPath().c_str(), 0600), 0);
    // Taken before the client exists, so that a report made while it is being built would be
    // counted too.
    const std::uint64_t mark = Log::Mark();
    AnalyticsClient client;
    // A blocking open would wait here for a reader that never comes; the test gives one after a
    // while so that a fault fails it instead of hanging it.
    auto sent = std::async(std::launch::async, [&client] {
        client.GameStarted(3);
        client.GameFinished(true, 1, 3);
    });
    if (sent.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Opening the read end releases a writer stuck in its own open, and O_NONBLOCK lets this
        // call return even if no writer is there. The sender has to finish before the test
        // returns, because it uses the client by reference and the future's destructor waits for
        // it.
        const int reader = ::open(AnalyticsClient::LogPath().c_str(), O_RDONLY | O_NONBLOCK);
        sent.wait();
        ::close(reader);
        FAIL() << "sending an event blocked on the FIFO";
    }
    int reports = 0;
    // Each comparison adds 0 or 1, and only entries that begin with the message count. Two events
    // were sent, so reporting on each would give 2.
    for (const LogEntry& entry : Log::Since(mark))
        reports += entry.text.find("analytics: cannot append to " + AnalyticsClient::LogPath().string() +
                                   " (not a regular file)") == 0;
    EXPECT_EQ(reports, 1) << "reported once, not per event";
    EXPECT_TRUE(std::filesystem::is_fifo(AnalyticsClient::LogPath()));
}

TEST_F(Analytics, ALinkToNothingIsNotFollowedToMakeAFile) {
    std::filesystem::create_directories(folder_);
    const std::filesystem::path outside = folder_ / "elsewhere.jsonl";
    // The target does not exist, so an open that creates files and follows links would make it
    // there.
    std::filesystem::create_symlink(outside, AnalyticsClient::LogPath());
    AnalyticsClient client;
    client.GameStarted(1);
    EXPECT_FALSE(std::filesystem::exists(outside));
}

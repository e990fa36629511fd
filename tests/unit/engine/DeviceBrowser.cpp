// Which addresses may reach the system browser, and what a refusal logs.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Browser.h"
#include "engine/platform/headless/HeadlessBackend.h"

using namespace engine;

namespace {

// Feeds a table of addresses to the browser call and checks both outcomes: an accepted address
// reaches the headless backend unchanged and logs nothing, a refused one leaves the backend
// untouched and logs the address. Two further tests cover how a refused address is spelled in the
// log and how the backend's own answer comes back.
struct Address {
    const char* url;
    bool opens;
};

// Lets a failing case show its address instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Address& a) {
    return out << '"' << a.url << '"';
}

class BrowserAddresses : public ::testing::TestWithParam<Address> {
protected:
    void SetUp() override { World::Reset(); }
};

TEST_P(BrowserAddresses, OnlyWebAddressesReachTheBackend) {
    const Address& a = GetParam();
    // Taken before the call, so that the log checks below see only what this call wrote.
    std::uint64_t mark = Log::Mark();
    HeadlessBackend* backend = HeadlessBackend::Active();
    ASSERT_NE(backend, nullptr);

    EXPECT_EQ(Browser::OpenURL(a.url), a.opens);
    std::vector<std::string> opened = backend->TakeOpenedURLs();
    if (a.opens) {
        EXPECT_EQ(opened, std::vector<std::string>{a.url});
        EXPECT_TRUE(Log::Since(mark).empty());
    } else {
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(Log::Contains(mark, std::string("Refused to open address: ") + a.url));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrowserAddresses,
    ::testing::Values(Address{"https://example.com/x", true}, Address{"HTTP://Example.com", true},
                      Address{"http://example.com:8080/a?b=c#d", true},
                      Address{"https://user@example.com/", true}, Address{"https://[::1]/", true},
                      Address{"file:///etc/passwd", false}, Address{"javascript:alert(1)", false},
                      Address{"http://", false}, Address{"https://a b", false},
                      Address{"https:///path", false}, Address{"https://:443/", false},
                      Address{"ftp://example.com", false}, Address{" https://example.com", false},
                      Address{"", false}));

TEST(BrowserRefusal, ControlCharactersAreSpelledOutInTheLog) {
    World::Reset();
    std::uint64_t mark = Log::Mark();
    // The C++ escape is a real line feed, byte 0x0A. The log must show it as the four characters
    // \x0A, which keeps the message on one line.
    EXPECT_FALSE(Browser::OpenURL("https://example.com/\n"));
    EXPECT_TRUE(Log::Contains(mark, "Refused to open address: https://example.com/\\x0A"));
}

TEST(BrowserRefusal, TheBackendsAnswerIsReturned) {
    World::Reset();
    HeadlessBackend::Active()->SetOpenURLResult(false);
    EXPECT_FALSE(Browser::OpenURL("https://example.com"));
    // The address was passed on and recorded, so the false came from the backend and not from the
    // address check.
    EXPECT_EQ(HeadlessBackend::Active()->openedURLs().size(), 1u);
}

}  // namespace

// Which addresses may reach the system browser, and what a refusal logs; which shipped pages
// open, under what address; and how a long alert message is broken into lines.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/device/AlertDialog.h"
#include "engine/device/Browser.h"
#include "tests/fixtures/TempDir.h"

using namespace engine;

namespace {

// Addresses, page names and alert texts are fed in, largely from tables that pair an input with
// its expected outcome. The headless backend records an address instead of opening it, so a test
// can see exactly what got through. A refusal must leave that record empty and write a log line,
// which is looked for from a mark taken just before the call. Shipped pages are resolved against
// the resource root, pointed at a temporary folder for the test and put back after it. Wrapping
// needs none of this: text and width go in, text comes out.
struct Address {
    const char* url;
    bool opens;
};

// The test framework prints a failing parameter through this operator; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const Address& a) {
    return out << '"' << a.url << '"';
}

class BrowserAddresses : public ::testing::TestWithParam<Address> {
protected:
    void SetUp() override { World::Reset(); }
};

TEST_P(BrowserAddresses, OnlyWebAddressesReachTheBackend) {
    const Address& a = GetParam();
    std::uint64_t mark = Log::Mark();
    HeadlessBackend* backend = HeadlessBackend::Active();
    // An assertion rather than an expectation, since the pointer is used right below.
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
    EXPECT_FALSE(Browser::OpenURL("https://example.com/\n"));
    // Written raw, the newline would break the log entry in two.
    EXPECT_TRUE(Log::Contains(mark, "Refused to open address: https://example.com/\\x0A"));
}

TEST(BrowserRefusal, TheBackendsAnswerIsReturned) {
    World::Reset();
    // The address passes the checks, so the false comes from the backend, and the one recorded
    // address shows that it was asked.
    HeadlessBackend::Active()->SetOpenURLResult(false);
    EXPECT_FALSE(Browser::OpenURL("https://example.com"));
    EXPECT_EQ(HeadlessBackend::Active()->openedURLs().size(), 1u);
}

// A folder standing for the assets: the notice in it, a page beside it and a link out of it.
class ShippedPages : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        previousRoot_ = Resources::root();
        dir_.Write("assets/privacy.html", "<p>notice</p>");
        // This page exists, so its refusal has to come from the space in its name and not from a
        // missing file.
        dir_.Write("assets/My Notes.html", "<p>spaced</p>");
        dir_.Write("outside/secret.html", "<p>not ours</p>");
        std::filesystem::create_directories(dir_ / "assets/sub");
        dir_.Write("assets/sub/inner.html", "<p>deeper</p>");
        // The link has a plain name and sits in the folder, so the name alone would pass; only a
        // look at the file itself can refuse it.
        std::filesystem::create_symlink(dir_ / "outside/secret.html", dir_ / "assets/linked.html");
        Resources::SetRoot(dir_ / "assets");
    }
    void TearDown() override { Resources::SetRoot(previousRoot_); }

    TempDir dir_;
    std::filesystem::path previousRoot_;
};

TEST_F(ShippedPages, TheNoticeOpensAsTheFileAddressOfTheInstalledCopy) {
    std::uint64_t mark = Log::Mark();
    ASSERT_TRUE(Browser::OpenShippedPage("privacy.html"));
    // The temporary folder may itself be reached through a link, so the expected address is built
    // from the resolved path.
    std::string expected = Browser::FileAddress(std::filesystem::canonical(dir_ / "assets/privacy.html"));
    EXPECT_EQ(expected.rfind("file:///", 0), 0u) << expected;
    EXPECT_EQ(HeadlessBackend::Active()->TakeOpenedURLs(), std::vector<std::string>{expected});
    EXPECT_TRUE(Browser::IsShippedPageAddress(expected));
    // Being a file address is not enough; it has to belong to a shipped page.
    EXPECT_FALSE(Browser::IsShippedPageAddress("file:///etc/passwd"));
    EXPECT_TRUE(Log::Since(mark).empty());
}

TEST(ShippedPageAddress, EscapesEverythingButThePathsPlainCharacters) {
    EXPECT_EQ(Browser::FileAddress("/opt/shelf crew/assets/privacy.html"),
              "file:///opt/shelf%20crew/assets/privacy.html");
    // Escaping works byte by byte, so the two-byte letter becomes %C3%A9. The percent sign becomes
    // %25, or it would read as the start of an escape. Slashes stay, as they separate the path.
    EXPECT_EQ(Browser::FileAddress("/a/#?%\"\xC3\xA9.html"), "file:///a/%23%3F%25%22%C3%A9.html");
}

TEST_F(ShippedPages, AnythingButAPlainPageOfTheFolderIsRefused) {
    // Some of these name files that exist, such as "sub/inner.html" and "linked.html". Others fail
    // by their form: an absolute path, a whole address, another extension, no name before the
    // extension, a leading hyphen, a double dot or a control character.
    for (const char* name : {"secret.html", "../outside/secret.html", "sub/inner.html", "linked.html",
                             "/etc/passwd", "file:///etc/passwd", "My Notes.html", "privacy.txt", ".html", "",
                             "privacy.html\n", "-privacy.html", "privacy..html"}) {
        // A fresh mark for each name lets the single line expected below be tied to that name.
        std::uint64_t mark = Log::Mark();
        EXPECT_FALSE(Browser::OpenShippedPage(name)) << name;
        std::vector<LogEntry> lines = Log::Since(mark);
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_EQ(lines[0].text.rfind("Refused to open page: ", 0), 0u) << lines[0].text;
    }
    EXPECT_TRUE(HeadlessBackend::Active()->TakeOpenedURLs().empty());
}

// One wrapping case: the width is the largest number of characters allowed in a line, and the
// expected text carries its breaks as newlines.
struct Wrapping {
    const char* text;
    int columns;
    const char* wrapped;
};

std::ostream& operator<<(std::ostream& out, const Wrapping& w) {
    return out << '"' << w.text << "\" at " << w.columns;
}

class AlertWrap : public ::testing::TestWithParam<Wrapping> {};

TEST_P(AlertWrap, BreaksBetweenWordsAtTheWidth) {
    EXPECT_EQ(AlertDialog::Wrap(GetParam().text, GetParam().columns), GetParam().wrapped);
}

// At width 9, "one two" fits with 7, but adding "three" would need 13, and "three four" needs 10.
// A text of exactly the width stays whole. Runs of spaces shrink to one, and newlines already in
// the text are kept. A word wider than the line is cut: ten letters at width 4 give 4, 4 and 2,
// and "ij" stays alone because "ij end" needs 6.
INSTANTIATE_TEST_SUITE_P(
    Table, AlertWrap,
    ::testing::Values(Wrapping{"", 10, ""}, Wrapping{"short", 10, "short"},
                      Wrapping{"one two three four", 9, "one two\nthree\nfour"},
                      Wrapping{"exactly ten", 11, "exactly ten"}, Wrapping{"a  b   c", 3, "a b\nc"},
                      Wrapping{"kept\nbreaks here", 6, "kept\nbreaks\nhere"},
                      Wrapping{"abcdefghij end", 4, "abcd\nefgh\nij\nend"},
                      // Characters count, not bytes: five two-byte letters fit five columns.
                      Wrapping{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 x", 5,
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\nx"}));

TEST(AlertWrap, TheShippedConsentTextKeepsEveryWordWithinSixtyColumns) {
    const std::string text =
        "Shelf Crew keeps your progress, your settings and its play statistics on this device only. Nothing "
        "is "
        "sent anywhere. Press OK to play, or Privacy Policy to read what is kept and where.";
    std::string wrapped = AlertDialog::Wrap(text, 60);
    std::string joined;
    std::size_t at = 0;
    // Each pass takes one line and moves past its newline. After the last line the position is
    // size + 1, which ends the loop.
    while (at <= wrapped.size()) {
        // With no newline left, find returns npos, and the minimum turns that into the end of the
        // text.
        std::size_t end = std::min(wrapped.find('\n', at), wrapped.size());
        // This counts bytes, which equals columns here because the text is plain ASCII.
        EXPECT_LE(end - at, 60u) << wrapped.substr(at, end - at);
        // One space stands in for each break. The source has single spaces throughout, so the
        // joined text matches only if no word was lost, repeated or cut.
        if (!joined.empty())
            joined += ' ';
        joined += wrapped.substr(at, end - at);
        at = end + 1;
    }
    EXPECT_EQ(joined, text);
    // The text is longer than two lines of 60 and their break can hold, so it takes at least three
    // lines. An unwrapped result would fail here.
    EXPECT_GE(std::count(wrapped.begin(), wrapped.end(), '\n'), 2);
}

}  // namespace

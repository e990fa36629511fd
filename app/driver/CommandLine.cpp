// Parsing the command line.
#include "app/driver/CommandLine.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace {

// Succeeds when the whole text is one decimal number that fits 64 bits. std::from_chars takes no
// leading space, plus or minus sign, so "-1" and "+1" fail. A false result can still leave a
// number behind: "12a" stores 12 and then fails the end test, so callers must not use the output
// after a failure.
bool ParseUnsigned(const std::string& text, std::uint64_t* out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseSize(const std::string& text, int* w, int* h) {
    // Splits at the first lower-case x: "540x960" gives "540" and "960". In "540x960x2" the second
    // part is "960x2", which ParseUnsigned refuses.
    auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    std::uint64_t a = 0, b = 0;
    if (!ParseUnsigned(text.substr(0, x), &a) || !ParseUnsigned(text.substr(x + 1), &b))
        return false;
    // Compared while still 64 bits wide, before the casts to int. Cast first, 4294967360 would
    // typically wrap to 64 and pass as a valid width.
    if (a < 64 || b < 64 || a > 8192 || b > 8192)
        return false;
    *w = static_cast<int>(a);
    *h = static_cast<int>(b);
    return true;
}

}  // namespace

// Written out by hand, apart from the flag chain in Parse and the default size in the header, so a
// change to either has to be repeated here.
const char* CommandLine::Usage() {
    return "usage: shelfcrew [--headless] [--script FILE|-] [--level-file FILE] [--assets DIR]\n"
           "                 [--data-dir DIR] [--seed N] [--size WxH] [--record FILE] [--dev] [--help]\n"
           "\n"
           "  (no flag)          play in a window, portrait 540x960\n"
           "  --headless         no window: run the driver script and exit\n"
           "  --script FILE|-    driver script to run (headless: standard input by default)\n"
           "  --level-file FILE  play this level file instead of the progression's level\n"
           "  --assets DIR       the assets folder (default: assets)\n"
           "  --data-dir DIR     where the save file and analytics log live\n"
           "                     (default: $XDG_DATA_HOME/shelfcrew or ~/.local/share/shelfcrew)\n"
           "  --seed N           seed of the random source (default 1)\n"
           "  --size WxH         window size in pixels\n"
           "  --record FILE      write the session's taps and clicks as a driver script\n"
           "  --dev              development build: the DEV button and the developer panel\n"
           "\n"
           "driver commands: set MEMBER VALUE | tap X Y | tap-slot I | click NAME | run SECONDS |\n"
           "                 settle [MAX] | state | screenshot FILE | quit\n";
}

// Starts from the member defaults and lets each flag overwrite its own field, so a repeated flag
// takes its last value. The first bad argument ends parsing, and the half-filled result is
// dropped. `error` is written only on failure and must not be null. --help does not stop the loop:
// a bad flag after it still fails.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
    CommandLine c;
    auto fail = [&](const std::string& what) -> std::optional<CommandLine> {
        *error = what;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument, whatever it looks like, and moves `i` onto it so the loop does
        // not read it as a flag. With "--seed 7 --dev", `i` goes from 0 to 1 here and the loop's
        // own step brings it to 2, at --dev. A missing or empty value returns false and leaves `i`
        // alone.
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return false;
            *out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--dev") {
            c.session.developmentBuild = true;
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--script") {
            if (!value(&v))
                return fail("--script needs a file name (or - for standard input)");
            // stat only, which never blocks: opening a FIFO would wait for a writer, and a device
            // (/dev/zero) would be read without end.
            std::error_code ec;
            // The error_code overload reports failure without throwing. A path that does not exist
            // passes both tests below and is accepted here, so whoever opens the script has to
            // handle it.
            const std::filesystem::file_status status = std::filesystem::status(v, ec);
            if (v != "-" && std::filesystem::is_directory(status)) {
                return fail("--script " + v + ": is a folder, not a driver script");
            }
            if (v != "-" && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
                return fail("--script " + v +
                            ": is not a regular file (a device or a FIFO); give a file, or - for "
                            "standard input");
            }
            c.script = v;
        } else if (a == "--record") {
            // Here "-" is refused, unlike for --script: a recording goes to a named file.
            if (!value(&v) || v == "-")
                return fail("--record needs a file name");
            c.record = v;
        } else if (a == "--level-file") {
            if (!value(&v))
                return fail("--level-file needs a file name");
            c.session.levelFile = v;
        } else if (a == "--assets") {
            if (!value(&v))
                return fail("--assets needs a folder");
            c.session.assets = v;
        } else if (a == "--data-dir") {
            if (!value(&v))
                return fail("--data-dir needs a folder");
            c.session.dataDir = v;
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            // Zero is a valid seed, and the largest is 18446744073709551615; one more overflows
            // and is refused.
            if (!value(&v) || !ParseUnsigned(v, &seed))
                return fail("--seed needs a non-negative whole number");
            c.session.seed = seed;
        } else if (a == "--size") {
            // The width and height are written together, after both have passed, so the default
            // size is never half replaced.
            if (!value(&v) || !ParseSize(v, &c.width, &c.height)) {
                return fail("--size needs WIDTHxHEIGHT in pixels, each from 64 to 8192 (e.g. 540x960)");
            }
        } else {
            return fail("unknown flag '" + a + "'");
        }
    }
    // A recording is of taps made by hand in the window; there are none to record otherwise.
    if (c.record && c.headless)
        return fail("--record records a game played in the window; it cannot be used with --headless");
    // Like the test above, this waits until every flag is read, so the two flags conflict in
    // either order.
    if (c.record && c.script)
        return fail("--record records a game played by hand; it cannot be used with --script");
    return c;
}

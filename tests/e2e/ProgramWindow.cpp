// The shipped program as a player starts it: without --headless it loads its window module and
// plays in a window; with --headless it runs on no window, GL or audio library at all. It keeps its
// linked shader programs between runs, and a kept program that is damaged is compiled again. Its
// text needs FreeType alone; a damaged font leaves the texts out, not the window. On a fresh
// record its consent dialog, as X shows it, fits the screen and lets the game go on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "tests/fixtures/TempDir.h"

namespace {

struct ProgramRun {
    // Stays -1 when the command could not be started or was ended by a signal. A normal exit gives
    // 0 to 255, so the two can't be confused.
    int exitCode = -1;
    std::string out;
};

// Runs the command through the shell and collects its standard output until the end. Error output
// is not captured unless the command itself adds 2>&1, as most callers do for the sake of their
// failure messages.
ProgramRun Capture(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer{};
    // The pipe is drained before pclose waits. Waiting first could hang, with the child blocked on
    // a full pipe.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    int status = pclose(pipe);
    // pclose returns a wait status, not the exit code, so the code has to be unpacked, and only
    // after a normal exit.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Single quotes keep spaces and dollar signs in a path from being interpreted by the shell.
std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

TEST(ProgramWindow, PlaysInAWindowFromItsModule) {
    TempDir dir;
    const std::filesystem::path shot = dir / "shot.png";
    // Consent is given first so that the run needs nobody at a dialog. "state" prints the JSON
    // looked for below, and "quit" ends the process, without which Capture would go on waiting.
    std::filesystem::path script = dir.Write(
        "window.txt", "set privacyPolicyAccepted true\nstate\nscreenshot " + shot.string() + "\nquit\n");
    ProgramRun run = Capture(Quoted(SHELF_PROGRAM) + " --script " + Quoted(script.string()) + " --assets " +
                             Quoted(SHELF_SOURCE_DIR "/assets") + " --data-dir " +
                             Quoted((dir / "data").string()) + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The trailing comma pins the whole number, so a scene 10 would not match.
    EXPECT_NE(run.out.find("{\"scene\":1,"), std::string::npos) << run.out;
    std::ifstream png(shot, std::ios::binary);
    // Zeroed so that a missing screenshot fails the comparison instead of reading stray memory. A
    // PNG starts with one non-text byte followed by the letters "PNG", hence the offset of 1.
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << "no screenshot from the window";
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Maps file name to content, so two snapshots compare equal whatever order the folder lists its
// entries in. With the error code overload a folder that doesn't exist gives an empty map and not
// an exception.
std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        files[entry.path().filename().string()] = Bytes(entry.path());
    return files;
}

// The kept file's checksum (FNV-1a over the binary after the 32-byte header), so that a damaged
// binary reaches the driver.
void Rechecksum(std::string& file) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 32; i < file.size(); ++i) {
        // The cast matters: a plain char may be signed, and a byte from 0x80 up would then be
        // sign-extended and flip the upper bits of the hash too. FNV-1a also needs the XOR before
        // the multiplication, which wraps at 64 bits.
        h ^= static_cast<unsigned char>(file[i]);
        h *= 1099511628211ull;
    }
    // The checksum fills bytes 24 to 31, the last eight of the header, in the machine's own byte
    // order. The file must hold at least those 32 bytes.
    std::memcpy(file.data() + 24, &h, sizeof h);
}

TEST(ProgramWindow, KeepsItsLinkedProgramsAndCompilesADamagedOneAgain) {
    TempDir dir;
    const std::filesystem::path shot = dir / "shot.png", programs = dir / "cache" / "shelfcrew" / "programs";
    std::filesystem::path script = dir.Write(
        "window.txt", "set privacyPolicyAccepted true\nstate\nscreenshot " + shot.string() + "\nquit\n");
    // Each run starts from a fresh record and without the old screenshot, so a picture left by an
    // earlier run can't pass for a new one. The cache folder is left alone, as it is what carries
    // over between runs. Setting XDG_CACHE_HOME keeps the user's real cache out of the test.
    auto play = [&] {
        std::filesystem::remove_all(dir / "data");
        std::filesystem::remove(shot);
        ProgramRun run = Capture("XDG_CACHE_HOME=" + Quoted((dir / "cache").string()) + " " +
                                 Quoted(SHELF_PROGRAM) + " --script " + Quoted(script.string()) +
                                 " --assets " + Quoted(SHELF_SOURCE_DIR "/assets") + " --data-dir " +
                                 Quoted((dir / "data").string()) + " 2>&1");
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return Bytes(shot);
    };
    const std::string compiled = play();
    const std::map<std::string, std::string> kept = Files(programs);
    ASSERT_EQ(kept.size(), 6u) << "one file per shader program";
    EXPECT_EQ(play(), compiled) << "loaded programs draw what compiled ones drew";
    // The second run must leave the kept files byte for byte as they were.
    EXPECT_EQ(Files(programs), kept);

    using Damage = void (*)(std::string&);
    // The damages differ in where they can be noticed: a wrong length, a body that no longer fits
    // its checksum, a changed header byte, an empty file, a body with a matching checksum, and
    // plain text. The names must match those the program keeps, which the loop below asserts.
    const std::map<std::string, Damage> damages{
        {"lit.bin", [](std::string& f) { f.resize(f.size() / 2); }},
        {"outline.bin", [](std::string& f) { f.back() ^= 0x5a; }},
        {"particle.bin", [](std::string& f) { f[8] ^= 1; }},  // made from other sources or by another driver
        {"ui.bin", [](std::string& f) { f.clear(); }},
        {"ui-rounded.bin",
         [](std::string& f) {
             // Starts 8 bytes into the binary and inverts every seventh byte: 40, 47, 54 and so
             // on. The checksum has to be renewed afterwards, or the file would be turned down
             // before the driver saw it.
             for (std::size_t i = 40; i < f.size(); i += 7) f[i] = static_cast<char>(~f[i]);
             Rechecksum(f);
         }},
        {"ui-filled.bin", [](std::string& f) { f = "not a program binary\n"; }},
    };
    for (const auto& [name, damage] : damages) {
        ASSERT_TRUE(kept.count(name)) << name;
        // Works on a copy, because the intact bytes in kept are the yardstick for the last check.
        std::string file = kept.at(name);
        damage(file);
        std::ofstream(programs / name, std::ios::binary | std::ios::trunc) << file;
    }
    EXPECT_EQ(play(), compiled) << "damaged programs are compiled again";
    // Compares every file with its first version, so each damaged one must have been replaced, and
    // by the same bytes.
    EXPECT_EQ(Files(programs), kept) << "and kept again";
}

TEST(ProgramWindow, TheConsentDialogFitsTheScreenAndItsOkPlays) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Having a display is not enough: SDL must also have been told to use X11, or the dialog would
    // not be a window that the X tools can find.
    if (std::getenv("DISPLAY") == nullptr || driver == nullptr || std::string(driver) != "x11")
        GTEST_SKIP() << "the native dialog needs an X display (SDL_VIDEODRIVER=x11)";
    TempDir dir;
    const std::filesystem::path data = dir / "data", pidFile = dir / "game.pid";
    // Played by hand (no script): on a fresh record the boot waits at the native dialog.
    ProgramRun game;
    // Capture blocks until the game ends, so it runs on its own thread while this one works the
    // dialog. The result is written by that thread and may be read here only after the join.
    std::thread play([&] {
        // The shell starts the game in the background, notes its process id, then waits for it.
        // The id is needed to end the game later, since popen doesn't tell it, and the wait passes
        // on the game's exit status.
        game = Capture("(" + Quoted(SHELF_PROGRAM) + " --assets " + Quoted(SHELF_SOURCE_DIR "/assets") +
                       " --data-dir " + Quoted(data.string()) + " 2>&1 & echo $! > " +
                       Quoted(pidFile.string()) + "; wait $!)");
    });
    // SDL's X11 message box is a top-level window named after its title.
    std::string window;
    int width = 0, height = 0;
    // Looks every 100 ms, up to 100 times, so about ten seconds plus the time the tool takes. It
    // stops at the first size found.
    for (int i = 0; i < 100 && width == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::istringstream tree(Capture("xwininfo -root -tree 2>/dev/null").out);
        for (std::string line; std::getline(tree, line);) {
            std::size_t named = line.find("\"Privacy Policy\"");
            if (named == std::string::npos)
                continue;
            std::istringstream fields(line);
            fields >> window;
            // The first field of the line is the window's id, and its size follows the bracketed
            // class names. A line such as 0x400003 "Privacy Policy": ("a" "b") 700x300+10+20 gives
            // the id 0x400003, width 700 and height 300.
            std::sscanf(line.c_str() + line.find(')', named) + 1, " %dx%d", &width, &height);
        }
    }
    // The key press goes to the focused window, so the command waits for the focus to arrive
    // before it sends Return. With no dialog found there is no id to use, and the step is left
    // out.
    ProgramRun ok =
        width > 0 ? Capture("xdotool windowfocus --sync " + window + " key Return 2>&1") : ProgramRun{};
    // "OK" saves the answer, then the game goes on; then it is ended.
    for (int i = 0; i < 50 && !std::filesystem::exists(data / "save.data"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Stays 0 if the id can't be read. That must not reach kill, where 0 means the whole process
    // group, this test included.
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    if (pid > 0)
        kill(pid, SIGTERM);
    // The join comes before the first ASSERT, because a failed ASSERT returns from the test, and
    // destroying a thread still joinable ends the whole process.
    play.join();
    ASSERT_GT(width, 0) << "no consent dialog on the screen\n" << game.out;
    std::cout << "the consent dialog is " << width << " x " << height << " pixels\n";
    // Narrower than a 1080-pixel-wide screen with room to spare, its text over several lines.
    EXPECT_LE(width, 720);
    EXPECT_GE(height, 100);
    EXPECT_TRUE(std::filesystem::exists(data / "save.data")) << "OK was not taken\n" << ok.out << game.out;
}

TEST(ProgramWindow, TheHeadlessProgramLinksNoWindowGlOrAudioLibrary) {
    // readelf lists the libraries the program itself names, without those that they need in turn.
    ProgramRun run = Capture("readelf -d " + Quoted(SHELF_PROGRAM));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::istringstream lines(run.out);
    int needed = 0;
    for (std::string line; std::getline(lines, line);) {
        auto open = line.find("(NEEDED)");
        if (open == std::string::npos)
            continue;
        ++needed;
        // From "Shared library: [libc.so.6]" this cuts out libc.so.6. The allowed names are
        // matched as prefixes, so the version at the end doesn't matter.
        auto from = line.find('[') + 1;
        std::string library = line.substr(from, line.find(']') - from);
        bool runtime = false;
        for (const char* allowed :
             {"libstdc++.so", "libm.so", "libgcc_s.so", "libc.so", "libdl.so", "libpthread.so", "ld-linux"}) {
            runtime = runtime || library.rfind(allowed, 0) == 0;
        }
        EXPECT_TRUE(runtime) << "the program needs " << library;
    }
    // Without this, output in an unexpected form would yield no libraries and pass.
    EXPECT_GT(needed, 0) << run.out;
}

TEST(ProgramWindow, TheWindowModuleDrawsTextWithFreeTypeAloneNoShaperOrGLib) {
    const std::string module = std::filesystem::path(SHELF_PROGRAM).parent_path() / "shelfcrew-window.so";
    // Unlike readelf, ldd follows dependencies of dependencies, so an unwanted library brought in
    // by another one is found too.
    ProgramRun run = Capture("ldd " + Quoted(module));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("libfreetype"), std::string::npos) << run.out;
    for (const char* unwanted : {"libSDL2_ttf", "libharfbuzz", "libgraphite2", "libglib"})
        EXPECT_EQ(run.out.find(unwanted), std::string::npos) << unwanted << " in\n" << run.out;
}

TEST(ProgramWindow, AMissingOrDamagedFontIsNamedAndADamagedOneLeavesOnlyTheTextsOut) {
    using Damage = void (*)(const std::filesystem::path& font);
    struct Case {
        const char* name;
        Damage damage;
        const char* before;  // the message, followed by the font's path
        const char* after;
        int exitCode;  // a missing font is a content error: no window
    };
    // The expected message is put together as before, path, after. For a damaged font it stops at
    // the opening bracket, so the reason inside is left open. A missing font has to end the
    // program with code 2, a damaged one must still let it finish with 0.
    const Case cases[] = {
        {"missing", [](const std::filesystem::path& font) { std::filesystem::remove(font); }, "(",
         " is missing)", 2},
        {"cut short", [](const std::filesystem::path& font) { std::filesystem::resize_file(font, 1000); },
         "[warning] Font could not be read: ", " (", 0},
        {"not a font",
         [](const std::filesystem::path& font) { std::ofstream(font, std::ios::trunc) << "not a font\n"; },
         "[warning] Font could not be read: ", " (", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path assets = dir / "assets", shot = dir / "shot.png";
        // Each case gets its own full copy of the assets, so the damage never touches the source
        // tree or the next case.
        std::filesystem::copy(SHELF_SOURCE_DIR "/assets", assets, std::filesystem::copy_options::recursive);
        const std::filesystem::path font = assets / "fonts" / "DejaVuSans-Bold.ttf";
        c.damage(font);
        std::filesystem::path script = dir.Write(
            "window.txt", "set privacyPolicyAccepted true\nstate\nscreenshot " + shot.string() + "\nquit\n");
        ProgramRun run =
            Capture(Quoted(SHELF_PROGRAM) + " --script " + Quoted(script.string()) + " --assets " +
                    Quoted(assets.string()) + " --data-dir " + Quoted((dir / "data").string()) + " 2>&1");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_NE(run.out.find(c.before + font.string() + c.after), std::string::npos) << run.out;
        // Only a run that got as far as the window has a state and a screenshot to check.
        if (c.exitCode == 0) {
            EXPECT_NE(run.out.find("{\"scene\":1,"), std::string::npos) << run.out;
            EXPECT_TRUE(std::filesystem::exists(shot)) << "no screenshot from the window";
        }
    }
}

}  // namespace

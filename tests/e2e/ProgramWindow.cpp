// The shipped program as a player starts it: without --headless it loads its window module and
// plays in a window; with --headless it runs on no window, GL or audio library at all.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/fixtures/TempDir.h"

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
};

ProgramRun Capture(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

TEST(ProgramWindow, PlaysInAWindowFromItsModule) {
    TempDir dir;
    const std::filesystem::path shot = dir / "shot.png";
    std::filesystem::path script = dir.Write(
        "window.txt", "set privacyPolicyAccepted true\nstate\nscreenshot " + shot.string() + "\nquit\n");
    ProgramRun run = Capture(Quoted(SHELF_PROGRAM) + " --script " + Quoted(script.string()) + " --assets " +
                      Quoted(SHELF_SOURCE_DIR "/assets") + " --data-dir " + Quoted((dir / "data").string()) +
                      " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("{\"scene\":1,"), std::string::npos) << run.out;
    std::ifstream png(shot, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << "no screenshot from the window";
}

TEST(ProgramWindow, TheHeadlessProgramLinksNoWindowGlOrAudioLibrary) {
    ProgramRun run = Capture("readelf -d " + Quoted(SHELF_PROGRAM));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::istringstream lines(run.out);
    int needed = 0;
    for (std::string line; std::getline(lines, line);) {
        auto open = line.find("(NEEDED)");
        if (open == std::string::npos)
            continue;
        ++needed;
        auto from = line.find('[') + 1;
        std::string library = line.substr(from, line.find(']') - from);
        bool runtime = false;
        for (const char* allowed : {"libstdc++.so", "libm.so", "libgcc_s.so", "libc.so", "libdl.so", "libpthread.so",
                                    "ld-linux"}) {
            runtime = runtime || library.rfind(allowed, 0) == 0;
        }
        EXPECT_TRUE(runtime) << "the program needs " << library;
    }
    EXPECT_GT(needed, 0) << run.out;
}

}  // namespace

// shelfcrew: the game in a window, or headless driven by a script.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/driver/CommandLine.h"
#include "app/driver/Driver.h"
#include "app/driver/GameSession.h"
#include "app/window/WindowMain.h"
#include "framework/SA.h"

#ifdef __EMSCRIPTEN__
#include "app/web/WebGame.h"
#endif
#if defined(SHELF_WINDOW_MODULE)
#include <dlfcn.h>

#include <filesystem>
#endif

namespace {

// Turns the command line into a way of running the game and hands back the exit code. Parsing
// comes first: a bad command line ends with 2 and a help request with 0, before any session
// exists. A browser build then goes to RunWeb, and other builds go to RunHeadless or StartWindow.
// RunHeadless prepares the session before it opens the script, while StartWindow's way to the
// window is fixed at build time.
int RunHeadless(const CommandLine& cl) {
    GameSession session;
    std::string error = session.Prepare(cl.session);
    if (!error.empty()) {
        std::cerr << "error: " << error << "\n";
        return 2;
    }
    Driver driver(session, std::cout, std::cerr);
    std::ifstream file;
    // Without a script, or with "-", the file stays closed, and that is what selects standard
    // input below.
    if (cl.script && *cl.script != "-") {
        file.open(*cl.script);
        if (!file) {
            std::cerr << "error: " << *cl.script << ": cannot open the script\n";
            return 2;
        }
    }
    const int code = driver.Run(file.is_open() ? static_cast<std::istream&>(file) : std::cin);
    // The exit code is already taken, so this retry does not change it.
    StandardAssets::SA::RetryFailedSave();
    return code;
}

// The window is a module of its own unless it was linked in (static builds): the headless
// program then loads no window, GL or audio library at all.
int StartWindow(const CommandLine& cl) {
#if defined(SHELF_WINDOW_LINKED)
    return RunWindow(cl);
#elif defined(SHELF_WINDOW_MODULE)
    std::error_code ec;
    // The link names the running executable, so the module is looked for beside it, whatever the
    // working directory; if the link cannot be read, the current directory is tried.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path module =
        (ec ? std::filesystem::path(".") : self.parent_path()) / SHELF_WINDOW_MODULE;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* run = handle != nullptr
                    ? reinterpret_cast<int (*)(const CommandLine*)>(dlsym(handle, kWindowEntryName))
                    : nullptr;
    // Null covers both failures, a module that did not load and one without the entry; dlerror
    // tells which.
    if (run == nullptr) {
        const char* why = dlerror();
        std::cerr << "error: no window: the window module " << module.string() << " could not be loaded"
                  << (why != nullptr ? std::string(": ") + why : std::string()) << "\n"
                  << "Run the game headless instead, e.g.\n"
                  << "  shelfcrew --headless --script tests/levels/level_1.txt\n";
        return 2;
    }
    return run(&cl);
#else
    (void)cl;
    std::cerr << "error: this build has no window; run with --headless\n";
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::Parse(args, &error);
    if (!cl) {
        std::cerr << "error: " << error << "\n" << CommandLine::Usage();
        return 2;
    }
    if (cl->help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
#ifdef __EMSCRIPTEN__
    return RunWeb(*cl);
#endif
    if (cl->headless)
        return RunHeadless(*cl);
    return StartWindow(*cl);
}

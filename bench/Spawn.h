// What the benchmarks share: running a program as a child process (wall time from spawn to exit,
// its exit code and peak memory), the source tree, scratch folders, medians, the fullest level.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace bench {

struct ChildRun {
    int exitCode = -1;
    double seconds = 0;
    double peakMB = 0;
    /// Pages the child faulted in (minor faults: its code, data and heap touched).
    long pageFaults = 0;
    /// The spawn's moment on the monotonic clock.
    long long startNanoseconds = 0;
};

/// Runs `argv` (argv[0] is the program's path) and waits; `environment` entries ("NAME=value")
/// are added to this process's. Its standard error goes to /dev/null, its standard output too
/// unless `firstLineSeconds` asks for the moment its first line arrived (seconds after spawn; 0
/// when none did).
inline ChildRun Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
                      double* firstLineSeconds = nullptr) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    if (firstLineSeconds != nullptr && pipe(pipeFds) != 0)
        firstLineSeconds = nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (firstLineSeconds != nullptr) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (firstLineSeconds != nullptr) {
        close(pipeFds[1]);
        *firstLineSeconds = 0;
        char c = 0;
        while (spawned == 0 && read(pipeFds[0], &c, 1) == 1) {
            if (c == '\n' && *firstLineSeconds == 0)
                *firstLineSeconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        close(pipeFds[0]);
    }
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.pageFaults = usage.ru_minflt;
    run.startNanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return run;
}

/// The source tree: $SHELF_SOURCE_DIR, else the one the benchmark was built from.
inline std::filesystem::path SourceDir() {
    const char* dir = std::getenv("SHELF_SOURCE_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(SHELF_SOURCE_DIR);
}

/// The level number of a "Level N.json" path; 0 when it has none.
inline int LevelNumber(const std::filesystem::path& level) {
    int n = 0;
    std::sscanf(level.filename().string().c_str(), "Level %d", &n);
    return n;
}

// The shipped level with the most stickmen, shelves, items and obstacles over all its stages; of
// several as full, the first by number, whatever order the folder lists them in.
inline std::filesystem::path FullestLevel(int* pieces) {
    std::filesystem::path best;
    *pieces = -1;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "assets" / "Levels", ec)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
        if (level.is_discarded() || !level.contains("stages"))
            continue;
        // An obstacle is drawn as parts of its own (chains, ice, covers), so it counts as a piece.
        auto flag = [](const nlohmann::json& piece, const char* key) {
            const auto it = piece.find(key);
            return it != piece.end() && ((it->is_boolean() && it->get<bool>()) ||
                                         (it->is_string() && it->get<std::string>() != "NONE"));
        };
        int count = 0;
        for (const auto& stage : level["stages"]) {
            for (const auto& man : stage.value("bottomList", nlohmann::json::array())) {
                count += 1 + flag(man, "hidden") + flag(man, "ice") + flag(man, "chain");
            }
            for (const auto& shelf : stage.value("topList", nlohmann::json::array())) {
                count += 1 + static_cast<int>(shelf.value("items", nlohmann::json::array()).size()) +
                         flag(shelf, "hidden") + flag(shelf, "chain");
            }
        }
        if (count > *pieces || (count == *pieces && LevelNumber(entry.path()) < LevelNumber(best))) {
            *pieces = count;
            best = entry.path();
        }
    }
    return best;
}

/// A folder for data that costs no disk flush: start-up is about the program, not the disk.
inline std::filesystem::path ScratchDir(const std::string& name) {
    std::filesystem::path shm = "/dev/shm";
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    return base / (name + "-" + std::to_string(::getpid()));
}

/// The middle value (the mean of the two middle ones for an even count).
inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace bench

// The data folder lock: one holder at a time, in this process or another, freed when the holder
// lets go or dies, also in a folder that can be written but not listed; a folder that cannot be
// used is reported with what is wrong with it, not fatal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/device/DataFolderLock.h"
#include "tests/fixtures/TempDir.h"

using engine::DataFolderLock;

TEST(DataFolderLock, OneHolderAtATime) {
    TempDir dir;
    const auto folder = dir / "data";
    DataFolderLock::Result first = DataFolderLock::Acquire(folder);
    ASSERT_EQ(first.outcome, DataFolderLock::Outcome::Locked);
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "a missing folder is made";
    EXPECT_TRUE(dir.Entries() == std::vector<std::string>{"data"});
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the lock leaves no file in the folder";

    EXPECT_EQ(DataFolderLock::Acquire(folder).outcome, DataFolderLock::Outcome::Busy);
    first.lock.reset();
    EXPECT_EQ(DataFolderLock::Acquire(folder).outcome, DataFolderLock::Outcome::Locked);
}

TEST(DataFolderLock, AnotherProcessHoldsItUntilItEnds) {
    TempDir dir;
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(release[1]);  // so that the parent closing its end is seen as the end of input
        DataFolderLock::Result held = DataFolderLock::Acquire(dir.path());
        char byte = held.outcome == DataFolderLock::Outcome::Locked ? 'L' : 'x';
        if (write(ready[1], &byte, 1) != 1)
            _exit(1);
        if (read(release[0], &byte, 1) < 0)
            _exit(1);
        _exit(0);  // ends without releasing: the kernel frees the folder
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'L');
    EXPECT_EQ(DataFolderLock::Acquire(dir.path()).outcome, DataFolderLock::Outcome::Busy);
    close(release[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(DataFolderLock::Acquire(dir.path()).outcome, DataFolderLock::Outcome::Locked);
    close(ready[0]);
    close(ready[1]);
    close(release[0]);
}

TEST(DataFolderLock, AFolderThatCannotBeOpenedIsUnavailableWithTheReason) {
    TempDir dir;
    dir.Write("file", std::string("not a folder"));
    DataFolderLock::Result result = DataFolderLock::Acquire(dir / "file/data");
    EXPECT_EQ(result.outcome, DataFolderLock::Outcome::Unavailable);
    EXPECT_EQ(result.lock, nullptr);
    EXPECT_EQ(result.reason, "cannot be used (Not a directory)");
}

namespace {

/// Runs `check` as a user to whom the folder's mode applies and returns its exit code: here when
/// the tests do not run as root, else in a child that takes the folder and drops to "nobody".
int AsOwnerOf(const std::filesystem::path& folder, mode_t mode, int (*check)(const std::filesystem::path&)) {
    if (::geteuid() != 0) {
        ::chmod(folder.c_str(), mode);
        const int code = check(folder);
        ::chmod(folder.c_str(), 0700);
        return code;
    }
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::chown(folder.c_str(), kNobody, kNobody) != 0 || ::chmod(folder.c_str(), mode) != 0 ||
            ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            _exit(99);
        _exit(check(folder));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ::chown(folder.c_str(), 0, 0);
    ::chmod(folder.c_str(), 0700);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

}  // namespace

TEST(DataFolderLock, AFolderThatCanBeWrittenButNotListedIsLockedAllTheSame) {
    TempDir dir;
    const auto folder = dir / "data";
    std::filesystem::create_directories(folder);
    ::chmod(dir.path().c_str(), 0755);  // "nobody" must reach the folder
    const int code = AsOwnerOf(folder, 0300, [](const std::filesystem::path& f) {
        DataFolderLock::Result first = DataFolderLock::Acquire(f);
        if (first.outcome != DataFolderLock::Outcome::Locked)
            return 1;
        if (DataFolderLock::Acquire(f).outcome != DataFolderLock::Outcome::Busy)
            return 2;
        first.lock.reset();
        return DataFolderLock::Acquire(f).outcome == DataFolderLock::Outcome::Locked ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << "1: not locked, 2: a second holder got it, 3: not freed";
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / DataFolderLock::kLockFileName));
}

TEST(DataFolderLock, AFolderThatCanBeNeitherListedNorWrittenSaysSo) {
    TempDir dir;
    const auto folder = dir / "data";
    std::filesystem::create_directories(folder);
    ::chmod(dir.path().c_str(), 0755);
    const int code = AsOwnerOf(folder, 0100, [](const std::filesystem::path& f) {
        DataFolderLock::Result result = DataFolderLock::Acquire(f);
        return result.outcome == DataFolderLock::Outcome::Unavailable &&
                       result.reason == "can be neither listed nor written (Permission denied)"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(code, 0);
}

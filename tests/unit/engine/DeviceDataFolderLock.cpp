// The data folder lock: one holder at a time, in this process or another, freed when the holder
// lets go or dies; a folder that cannot be opened is reported, not fatal.
#include <gtest/gtest.h>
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
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        if (read(release[0], &byte, 1) < 0) _exit(1);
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
    EXPECT_EQ(result.reason, "Not a directory");
}

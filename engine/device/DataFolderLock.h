// An exclusive lock on the data folder for as long as the object lives, so that two processes
// never write the same save and log files at once.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Outcome {
        Locked,
        /// Another process holds the folder; nothing was taken.
        Busy,
        /// The folder cannot be made or opened (a read-only parent, say): nobody can write it, so
        /// the caller may go on without the lock and let its saves report the failure.
        Unavailable,
        /// The folder can be used but its file system takes no locks (some network shares); the
        /// caller goes on unprotected.
        NoLocks,
    };

    struct Result {
        Outcome outcome = Outcome::Unavailable;
        /// The lock, when outcome is Locked; releasing it (or the process ending) frees the folder.
        std::unique_ptr<DataFolderLock> lock;
        /// What is wrong with the folder, as the end of a sentence that names it (Unavailable:
        /// "cannot be used (Not a directory)", "can be neither listed nor written (Permission
        /// denied)"), or why it could not be locked (NoLocks).
        std::string reason;
    };

    /// Where the lock is taken when the folder cannot be listed.
    static constexpr const char* kLockFileName = ".lock";

    /// Creates `folder` if needed and takes the lock without waiting: on the folder itself, or,
    /// when it can be written but not listed, on the file kLockFileName in it. Where the platform
    /// has no file locks (the browser), this always succeeds.
    static Result Acquire(const std::filesystem::path& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine

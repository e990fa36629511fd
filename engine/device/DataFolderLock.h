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
        /// Why the folder could not be opened (Unavailable) or locked (NoLocks).
        std::string reason;
    };

    /// Creates `folder` if needed and takes the lock without waiting. Where the platform has no
    /// file locks (the browser), this always succeeds.
    static Result Acquire(const std::filesystem::path& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine

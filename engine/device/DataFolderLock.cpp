// The data folder lock: flock on the folder itself, so it works in a read-only folder too and
// leaves no file behind, or on a lock file in it when the folder can be written but not listed;
// the kernel drops it when the process ends, however it ends.
#include "engine/device/DataFolderLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#if !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#endif

namespace engine {

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder) {
    Result result;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
#if defined(__EMSCRIPTEN__)
    // One page owns its storage; the file layer there has no locks to take.
    result.outcome = Outcome::Locked;
    result.lock.reset(new DataFolderLock(-1));
    return result;
#else
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        // Opening a folder needs the right to list it, writing in it does not: a folder of mode
        // 0300 takes saves, so it takes a lock too, on a file of its own that is never removed
        // (removing a lock file races with the next holder).
        const int listError = errno;
        const std::filesystem::path file = folder / kLockFileName;
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
        struct stat info {};
        if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(fd);
            fd = -1;
            errno = EINVAL;
        }
        if (fd < 0) {
            const int writeError = errno;
            result.reason =
                writeError == listError
                    ? "can be neither listed nor written (" + std::string(std::strerror(writeError)) + ")"
                    : "can be neither listed (" + std::string(std::strerror(listError)) + ") nor written (" +
                          std::strerror(writeError) + ")";
            return result;
        }
    } else if (fd < 0) {
        result.reason = "cannot be used (" + std::string(std::strerror(errno)) + ")";
        return result;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        result.outcome = error == EWOULDBLOCK ? Outcome::Busy : Outcome::NoLocks;
        if (error != EWOULDBLOCK)
            result.reason = std::strerror(error);
        return result;
    }
    result.outcome = Outcome::Locked;
    result.lock.reset(new DataFolderLock(fd));
    return result;
#endif
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace engine

// The data folder lock: flock on the folder itself, so it works in a read-only folder too and
// leaves no file behind; the kernel drops it when the process ends, however it ends.
#include "engine/device/DataFolderLock.h"

#include <fcntl.h>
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
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result.reason = std::strerror(errno);
        return result;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        result.outcome = error == EWOULDBLOCK ? Outcome::Busy : Outcome::NoLocks;
        if (error != EWOULDBLOCK) result.reason = std::strerror(error);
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

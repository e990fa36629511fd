// One stat, then the bytes straight into the caller's buffer: no stream, no second look at the size,
// and nothing but a regular file is ever opened for reading.
#include "data/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace StandardAssets {

namespace {

template <class Bytes>
WholeFile Read(const std::filesystem::path& path, std::uintmax_t maxBytes, Bytes& out) {
    out.clear();
    WholeFile result;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        result.fault = WholeFile::Fault::missing;
        return result;
    }
    result.size = static_cast<std::uintmax_t>(info.st_size);
    if (S_ISDIR(info.st_mode)) {
        result.fault = WholeFile::Fault::folder;
    } else if (!S_ISREG(info.st_mode)) {
        result.fault = WholeFile::Fault::notRegular;
    } else if (result.size > maxBytes) {
        result.fault = WholeFile::Fault::tooLarge;
    }
    if (result.fault != WholeFile::Fault::none)
        return result;
    // Without blocking, and checked again once open: a FIFO or a device put in the file's place
    // after the stat must neither hang the game nor be read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.fault = WholeFile::Fault::cannotOpen;
        return result;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.fault = WholeFile::Fault::notRegular;
        return result;
    }
    // The size seen, and one byte more to meet the end (or a file that grew since).
    std::size_t capacity = static_cast<std::size_t>(result.size) + 1;
    for (;;) {
        const std::size_t used = out.size();
        out.resize(used + capacity);
        const ssize_t n = ::read(fd, out.data() + used, capacity);
        if (n < 0) {
            out.resize(used);
            if (errno == EINTR)
                continue;
            ::close(fd);
            out.clear();
            result.fault = WholeFile::Fault::readError;
            return result;
        }
        out.resize(used + static_cast<std::size_t>(n));
        // A regular file's short read is its end: no second read into a grown buffer to see it.
        if (static_cast<std::size_t>(n) < capacity)
            break;
        capacity = 4096;
    }
    ::close(fd);
    return result;
}

}  // namespace

WholeFile ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out) {
    return Read(path, maxBytes, out);
}

WholeFile ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                        std::vector<std::uint8_t>& out) {
    return Read(path, maxBytes, out);
}

}  // namespace StandardAssets

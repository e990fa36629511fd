// Crash-safe storage of the data folder's files, and damaged ones kept aside.
#include "data/DataFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "data/WholeFile.h"

namespace StandardAssets {

namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int error) {
    return std::strerror(error);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

/// Makes a rename itself durable; a directory that refuses fsync is not worth failing a save.
void SyncDirectory(const fs::path& directory) {
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

/// The file `path` stands for: a symbolic link is followed to its final target (which need not
/// exist yet), so that reading and writing go through the link and leave it in place. Nothing and
/// `*error` for a chain of links that does not end.
std::optional<fs::path> Resolve(const fs::path& path, std::string* error) {
    fs::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(current, ec))) {
            return current;
        }
        fs::path target = fs::read_symlink(current, ec);
        if (ec) {
            *error = "cannot read the symbolic link " + current.string() + ": " + ec.message();
            return std::nullopt;
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    *error = path.string() + " is a symbolic link that leads to more links without end";
    return std::nullopt;
}

/// Whether `name` is one Write gave a temporary file of `base`: "<base>.tmp-<digits>-<digits>",
/// or an earlier version's "<base>.tmp". Nothing else is ever removed.
bool IsOwnTempName(std::string_view name, std::string_view base) {
    if (name.size() < base.size() + 4 || name.substr(0, base.size()) != base ||
        name.substr(base.size(), 4) != ".tmp")
        return false;
    std::string_view rest = name.substr(base.size() + 4);
    if (rest.empty())
        return true;
    if (rest[0] != '-')
        return false;
    rest.remove_prefix(1);
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos)
        return false;
    auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

}  // namespace

std::string DataFile::Describe(const fs::path& path, const fs::path& target) {
    return target == path ? path.string() : path.string() + " (a link to " + target.string() + ")";
}

fs::path DataFile::TempPath(const fs::path& path, std::string_view unique) {
    return WithSuffix(path, ".tmp-" + std::string(unique));
}

fs::path DataFile::NumberedCorruptPath(const fs::path& path, int number) {
    return WithSuffix(path, number == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(number));
}

DataFile::ReadResult DataFile::Read(const fs::path& path, std::uintmax_t maxBytes, std::string_view kind) {
    ReadResult result;
    const std::optional<fs::path> resolved = Resolve(path, &result.error);
    if (!resolved) {
        return result;
    }
    result.target = *resolved;

    const WholeFile file = ReadWholeFile(result.target, maxBytes, result.bytes);
    result.exists = file.fault != WholeFile::Fault::missing;
    switch (file.fault) {
        case WholeFile::Fault::none:
        case WholeFile::Fault::missing:
            break;
        case WholeFile::Fault::folder:
        case WholeFile::Fault::notRegular:
            result.error = "not a regular file";
            break;
        case WholeFile::Fault::tooLarge:
            result.error = std::to_string(file.size) + " bytes, more than any " + std::string(kind);
            break;
        case WholeFile::Fault::cannotOpen:
        case WholeFile::Fault::readError:
            result.error = "read error";
            break;
    }
    return result;
}

void DataFile::RemoveLeftovers(const fs::path& path) {
    const std::string base = path.filename().string();
    const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        std::error_code ignored;
        if (IsOwnTempName(entry.filename().string(), base) &&
            fs::is_regular_file(fs::symlink_status(entry, ignored)))
            fs::remove(entry, ignored);
    }
}

std::string DataFile::KeepAside(const fs::path& path) {
    // Every damaged file is kept, under the first number not yet taken; only this process writes
    // the folder, so nothing can take the name between the check and the rename.
    std::error_code ec;
    fs::path corrupt;
    for (int number = 0;; ++number) {
        corrupt = NumberedCorruptPath(path, number);
        if (!fs::exists(fs::symlink_status(corrupt, ec))) {
            break;
        }
    }
    // rename() moves a link itself, never what it points at.
    fs::rename(path, corrupt, ec);
    if (ec) {
        return "could not keep it as " + corrupt.filename().string() + " (" + ec.message() + ")";
    }
    SyncDirectory(path.parent_path());
    return "kept as " + corrupt.filename().string();
}

namespace {

/// Where a write of `path` goes: a link's target when it holds a sound file of the kind, else
/// `path` itself (a link there is replaced, not followed).
fs::path WriteDestination(const fs::path& path, const DataFile::WriteOptions& options) {
    std::error_code ec;
    if (options.keepAside || !options.holdsValidFile || !fs::is_symlink(fs::symlink_status(path, ec)))
        return path;
    std::string ignored;
    const std::optional<fs::path> target = Resolve(path, &ignored);
    if (!target)
        return path;
    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(*target, options.maxBytes, bytes).fault != WholeFile::Fault::none)
        return path;
    return options.holdsValidFile(bytes) ? *target : path;
}

}  // namespace

std::string DataFile::Write(const fs::path& path, std::span<const std::uint8_t> bytes) {
    return Write(path, bytes, WriteOptions{});
}

std::string DataFile::Write(const fs::path& path, std::span<const std::uint8_t> bytes,
                            const WriteOptions& options) {
    const fs::path target = WriteDestination(path, options);
    const std::string failure = " to " + Describe(path, target) + ": ";
    std::error_code ec;
    const fs::path dataFolder = path.parent_path();
    if (!dataFolder.empty() && !fs::is_directory(dataFolder, ec)) {
        fs::create_directories(dataFolder, ec);
        if (ec) {
            return failure + ec.message();
        }
    }
    const fs::path directory = target.parent_path();

    // A temporary name of its own: two writers (or a stale file from a killed one) never share it;
    // O_EXCL never follows a link someone put there.
    static std::atomic<std::uint64_t> counter{0};
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempPath(target, std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return failure + ErrnoText(errno);
    }
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fs::remove(temp, ec);
        return failure + ErrnoText(error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        fs::remove(temp, ec);
        return failure + ErrnoText(error);
    }

    if (options.crashBeforeRename) {
        return failure + "stopped before the rename (simulated crash)";
    }

    if (options.keepAside && fs::exists(fs::symlink_status(path, ec))) {
        std::string kept = KeepAside(path);
        if (options.keptAs != nullptr)
            *options.keptAs = kept;
        if (kept.rfind("kept as ", 0) != 0) {
            fs::remove(temp, ec);
            return failure + kept;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        const std::string reason = ec.message();
        fs::remove(temp, ec);
        return failure + reason;
    }
    SyncDirectory(directory);
    return {};
}

}  // namespace StandardAssets

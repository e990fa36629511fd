// One file per program: a header naming the driver and sources it was made for (as a hash), the
// binary's format, length and checksum, then the binary. Anything that does not add up is
// compiled again, never handed to the driver.
#include "engine/platform/sdl/ProgramCache.h"

#include "engine/platform/sdl/Gl.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace engine::sdl {

// The browser's GL has no program binaries: nothing below is needed there.
#ifndef __EMSCRIPTEN__
namespace {

// Keeps linked GL programs on disk, one file per program name, and gives them back on a later run.
// Load checks the header, the length and the checksum before the driver sees a byte, and a false
// result means the caller compiles. For a compiled program the order is AskToKeep, link, then
// Store, which writes the file that Load will read. With an empty folder, Load, AskToKeep and
// Store do nothing.
constexpr char kMagic[4] = {'S', 'C', 'P', 'B'};
// Raise this when Header or the file layout changes: Load then treats older files as absent.
constexpr std::uint32_t kVersion = 1;
// A binary is a few kB; anything far larger is not one of ours.
constexpr std::uint32_t kMaxBinary = 16u << 20;

// Written and read as raw memory, so the field order and sizes are the file format. The fields add
// up to 32 bytes with no padding between them.
struct Header {
    char magic[4];
    std::uint32_t version;
    std::uint64_t key;
    std::uint32_t format;
    std::uint32_t length;
    std::uint64_t checksum;
};

// Passing an earlier result as h continues that hash, as if the two blocks were one; a size of 0
// returns h unchanged.
std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t h = 14695981039346656037ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string GlString(GLenum name) {
    // glGetString may return null, from which a std::string must not be built.
    const char* s = reinterpret_cast<const char*>(glGetString(name));
    return s != nullptr ? s : "";
}

// A binary is only good for the driver that made it, from the sources it was made from.
std::uint64_t KeyFor(const std::string& sources) {
    std::string key = GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION) + '\n';
    return Fnv1a(sources.data(), sources.size(), Fnv1a(key.data(), key.size()));
}

// GL can hold several error flags at once, and each glGetError call clears one, so it is asked
// until none is left.
void DropGlErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace
#endif

std::filesystem::path ProgramCache::DefaultFolder() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    // A variable that is set but empty counts as unset. When neither is usable the path is empty,
    // which turns the cache off.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / "shelfcrew" / "programs";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".cache" / "shelfcrew" / "programs";
    return {};
#endif
}

std::filesystem::path ProgramCache::FileFor(const std::string& name) const {
    std::string file;
    // Anything but a-z and 0-9 becomes a dash, so a name cannot add folders to the path: "a/b"
    // gives "a-b.bin". Names that map to the same file replace each other's binary, and the key
    // decides whether it fits.
    for (char c : name) file += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '-';
    return folder_ / (file + ".bin");
}

#ifdef __EMSCRIPTEN__

bool ProgramCache::Load(const std::string&, const std::string&, unsigned) const {
    return false;
}
void ProgramCache::AskToKeep(unsigned) const {}
void ProgramCache::Store(const std::string&, const std::string&, unsigned) const {}

#else

bool ProgramCache::Load(const std::string& name, const std::string& sources, unsigned program) const {
    if (!enabled())
        return false;
    std::ifstream in(FileFor(name), std::ios::binary);
    if (!in)
        return false;
    Header header{};
    // The length is checked before it sizes the buffer, so a damaged header cannot ask for more
    // than 16 MiB.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion ||
        header.key != KeyFor(sources) || header.length == 0 || header.length > kMaxBinary) {
        return false;
    }
    std::vector<char> binary(header.length);
    // The file must end exactly where the binary does: a short read and trailing bytes both count
    // as damage.
    if (!in.read(binary.data(), static_cast<std::streamsize>(binary.size())) ||
        in.peek() != std::ifstream::traits_type::eof() ||
        Fnv1a(binary.data(), binary.size()) != header.checksum) {
        return false;
    }
    // Clears errors left by earlier calls, so that the check below speaks only of this load.
    DropGlErrors();
    glProgramBinary(program, header.format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    bool ok = glGetError() == GL_NO_ERROR && linked == GL_TRUE;
    DropGlErrors();
    return ok;
}

void ProgramCache::AskToKeep(unsigned program) const {
    // The hint takes effect at the next link, so this has to come before linking.
    if (enabled())
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ProgramCache::Store(const std::string& name, const std::string& sources, unsigned program) const {
    if (!enabled())
        return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::uint32_t>(length) > kMaxBinary) {
        DropGlErrors();
        return;
    }
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (glGetError() != GL_NO_ERROR || written <= 0) {
        DropGlErrors();
        return;
    }
    // The driver may write fewer bytes than it announced; length and checksum must cover just
    // those.
    binary.resize(static_cast<std::size_t>(written));
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.key = KeyFor(sources);
    header.format = format;
    header.length = static_cast<std::uint32_t>(binary.size());
    header.checksum = Fnv1a(binary.data(), binary.size());

    // Written aside and renamed over, so that another instance never reads half a file.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path target = FileFor(name);
    std::filesystem::path scratch = target;
    // The process id keeps two running instances from writing to the same scratch file.
    scratch += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
        // Also reached when the file could not be opened, for instance because the folder was not
        // created: the failed stream stays failed through both writes.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(scratch, ec);
            return;
        }
    }
    // The inner scope has closed the stream by now, so the complete file is what takes the
    // target's name.
    std::filesystem::rename(scratch, target, ec);
    if (ec)
        std::filesystem::remove(scratch, ec);
}

#endif

}  // namespace engine::sdl

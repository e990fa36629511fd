// MS-NRBF encoding and bounded decoding of the save record, and its crash-safe file storage.
#include "framework/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace StandardAssets {

namespace {

namespace fs = std::filesystem;

// Turns a record into a flat byte stream and back, and moves that stream to and from disk. The
// stream runs in a fixed order: header, library record, class record with names, types and values,
// then an end record. Encode writes it through ByteWriter; Decode walks it with one ByteReader,
// whose position and first error are shared by the Read and Skip helpers, so these must run in
// stream order. Both sides take the members from SaveData::Members. LoadSaveData moves an unusable
// file aside, and Save replaces the old file only after the new bytes are flushed.
constexpr std::uint8_t kRecordHeader = 0;
constexpr std::uint8_t kRecordClassWithMembersAndTypes = 5;
constexpr std::uint8_t kRecordMessageEnd = 11;
constexpr std::uint8_t kRecordBinaryLibrary = 12;

// Encode writes this id in both the header and the class record, because ReadClassRecord rejects a
// class record whose id differs from the header's root id.
constexpr std::int32_t kRootObjectId = 1;
constexpr std::int32_t kLibraryId = 2;

constexpr std::uint8_t kBinaryTypePrimitive = 0;
constexpr std::uint8_t kBinaryTypeSystemClass = 3;
constexpr std::uint8_t kBinaryTypeClass = 4;
constexpr std::uint8_t kBinaryTypePrimitiveArray = 7;

constexpr std::uint8_t kPrimitiveBoolean = 1;
constexpr std::uint8_t kPrimitiveChar = 3;
constexpr std::uint8_t kPrimitiveDecimal = 5;
constexpr std::uint8_t kPrimitiveInt32 = 8;

// The type code is the index into the table, so the order of the names matters. Codes past the end
// give "unknown", which lets error messages take a raw byte from the file.
const char* BinaryTypeName(std::uint8_t type) {
    static const char* const kNames[] = {"Primitive", "String",      "Object",      "SystemClass",
                                         "Class",     "ObjectArray", "StringArray", "PrimitiveArray"};
    return type < std::size(kNames) ? kNames[type] : "unknown";
}

const char* PrimitiveTypeName(std::uint8_t type) {
    static const char* const kNames[] = {
        "none",  "Boolean", "Byte",     "Char",     "unused", "Decimal", "Double", "Int16", "Int32", "Int64",
        "SByte", "Single",  "TimeSpan", "DateTime", "UInt16", "UInt32",  "UInt64", "Null",  "String"};
    return type < std::size(kNames) ? kNames[type] : "unknown";
}

/// Bytes of a fixed-size primitive value; 0 for the variable-size ones (Char, Decimal) and for
/// codes that cannot be a member value.
std::size_t FixedPrimitiveSize(std::uint8_t type) {
    switch (type) {
        case 1:   // Boolean
        case 2:   // Byte
        case 10:  // SByte
            return 1;
        case 7:   // Int16
        case 14:  // UInt16
            return 2;
        case 8:   // Int32
        case 11:  // Single
        case 15:  // UInt32
            return 4;
        case 6:   // Double
        case 9:   // Int64
        case 12:  // TimeSpan
        case 13:  // DateTime
        case 16:  // UInt64
            return 8;
        default:
            return 0;
    }
}

class ByteWriter {
public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    // Little-endian, low byte first: 5 becomes 05 00 00 00 and -1 becomes FF FF FF FF. The cast to
    // unsigned keeps the shifts free of sign extension.
    void I32(std::int32_t value) {
        auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    // Writes the length seven bits at a time, low group first, with the top bit set while more
    // follow. A length of 300 gives 0xAC (44 plus the continuation bit) and then 0x02, as 44 + 2 *
    // 128 = 300. The do-while makes an empty string still write its single zero byte.
    void String(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            std::uint8_t low = length & 0x7F;
            length >>= 7;
            bytes_.push_back(length != 0 ? (low | 0x80) : low);
        } while (length != 0);
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    // Moves the buffer out, so this is the last call on a writer.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

/// Sequential reads that never pass the end of the input; the first failure is kept.
class ByteReader {
public:
    // Holds only a view, so the input bytes must outlive the reader.
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    const std::string& error() const { return error_; }

    // Returns false so that callers can report and leave in one statement. Later messages are
    // ignored, which keeps the one closest to the cause.
    bool Fail(std::string message) {
        if (error_.empty()) {
            error_ = std::move(message);
        }
        return false;
    }

    bool Need(std::size_t count, std::string_view what) {
        // Comparing with remaining() rather than adding count to pos_ avoids wrap-around for a
        // huge count. It relies on pos_ never exceeding the input size, which holds because every
        // advance is checked first.
        if (count > remaining()) {
            return Fail("file ends at byte " + std::to_string(bytes_.size()) + " inside " +
                        std::string(what) + " (at byte " + std::to_string(pos_) + ")");
        }
        return true;
    }

    bool U8(std::uint8_t& out, std::string_view what) {
        if (!Need(1, what)) {
            return false;
        }
        out = bytes_[pos_++];
        return true;
    }

    bool I32(std::int32_t& out, std::string_view what) {
        // All four bytes are checked up front, so a short input leaves both the position and out
        // unchanged.
        if (!Need(4, what)) {
            return false;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
        }
        pos_ += 4;
        out = static_cast<std::int32_t>(v);
        return true;
    }

    bool Skip(std::size_t count, std::string_view what) {
        if (!Need(count, what)) {
            return false;
        }
        pos_ += count;
        return true;
    }

    /// A 7-bit length prefix of at most 5 bytes, for a length of at most 2^31 - 1.
    bool Length(std::size_t& out, std::string_view what) {
        std::size_t start = pos_;
        std::uint32_t value = 0;
        for (int i = 0; i < 5; ++i) {
            std::uint8_t byte = 0;
            if (!U8(byte, what)) {
                return false;
            }
            // Four bytes have supplied 28 bits, so the fifth may add only three more to stay
            // within 31. The mask 0xF8 rejects higher value bits and also a continuation bit,
            // which would ask for a sixth byte.
            if (i == 4 && (byte & 0xF8) != 0) {
                return Fail("length prefix of " + std::string(what) + " at byte " + std::to_string(start) +
                            " is out of range");
            }
            // Reverses ByteWriter::String: 0xAC 0x02 gives 44, then 2 << 7 = 256, together 300.
            value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) {
                out = value;
                return true;
            }
        }
        return false;  // unreachable: the fifth byte either ends the prefix or fails above
    }

    /// A length-prefixed string; its length is checked against the input before anything is
    /// allocated.
    bool String(std::string& out, std::string_view what) {
        std::size_t start = pos_;
        std::size_t length = 0;
        if (!Length(length, what)) {
            return false;
        }
        if (length > remaining()) {
            return Fail(std::string(what) + " at byte " + std::to_string(start) + " claims " +
                        std::to_string(length) + " bytes but the file ends " + std::to_string(remaining()) +
                        " bytes later");
        }
        out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }

    bool SkipString(std::string_view what) {
        std::size_t length = 0;
        return Length(length, what) && Skip(length, what);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::string error_;
};

// Filled in stages: ReadClassRecord reads all the names first, ReadMemberTypes then adds the
// types. primitiveType stays 0 unless the binary type is a primitive or a primitive array.
struct MemberInfo {
    std::string name;
    std::uint8_t binaryType = 0;
    std::uint8_t primitiveType = 0;
};

bool ReadHeader(ByteReader& in, std::int32_t& rootId) {
    std::uint8_t type = 0;
    if (!in.U8(type, "the serialisation header")) {
        return false;
    }
    if (type != kRecordHeader) {
        return in.Fail("not an MS-NRBF stream: first byte is " + std::to_string(type) + ", not 0");
    }
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!in.I32(rootId, "the serialisation header") || !in.I32(headerId, "the serialisation header") ||
        !in.I32(major, "the serialisation header") || !in.I32(minor, "the serialisation header")) {
        return false;
    }
    if (major != 1 || minor != 0) {
        return in.Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
    return true;
}

// Two passes are needed because the stream holds the binary type bytes of all members first and
// only then the extra type details, in the same member order. Merging the loops would read details
// as type bytes.
bool ReadMemberTypes(ByteReader& in, std::vector<MemberInfo>& members) {
    for (MemberInfo& member : members) {
        if (!in.U8(member.binaryType, "the member types")) {
            return false;
        }
    }
    for (MemberInfo& member : members) {
        switch (member.binaryType) {
            case kBinaryTypePrimitive:
            case kBinaryTypePrimitiveArray:
                if (!in.U8(member.primitiveType, "the member types")) {
                    return false;
                }
                break;
            // The class name and library id are read only to move past them, so that the next
            // member's details start at the right byte. ReadValues later rejects a member of this
            // type by name.
            case kBinaryTypeSystemClass:
                if (!in.SkipString("a member's class name")) {
                    return false;
                }
                break;
            case kBinaryTypeClass: {
                std::int32_t libraryId = 0;
                if (!in.SkipString("a member's class name") || !in.I32(libraryId, "the member types")) {
                    return false;
                }
                break;
            }
            default:
                // The remaining valid codes, such as String or Object, carry no extra details and
                // consume nothing here.
                if (member.binaryType > kBinaryTypePrimitiveArray) {
                    return in.Fail("member " + member.name + " has the invalid binary type " +
                                   std::to_string(member.binaryType));
                }
                break;
        }
    }
    return true;
}

// Moves past the value of a member the record does not know. The exact size matters, because
// values follow each other without separators and a wrong step would shift every later one.
bool SkipPrimitive(ByteReader& in, const MemberInfo& member) {
    const std::string what = "the value of " + member.name;
    // A Decimal is stored as length-prefixed text, so its size comes from the stream and not from
    // the type.
    if (member.primitiveType == kPrimitiveDecimal) {
        return in.SkipString(what);
    }
    if (member.primitiveType == kPrimitiveChar) {
        // One UTF-8 encoded character: the lead byte gives the length.
        std::uint8_t lead = 0;
        if (!in.U8(lead, what)) {
            return false;
        }
        std::size_t more = 0;
        // A lead byte below 0x80 is a whole character. Otherwise its high bits give the number of
        // bytes that follow: 0xE2 & 0xF0 is 0xE0, so two more are skipped. A stray continuation
        // byte such as 0x80 matches no pattern and fails.
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                more = 1;
            } else if ((lead & 0xF0) == 0xE0) {
                more = 2;
            } else if ((lead & 0xF8) == 0xF0) {
                more = 3;
            } else {
                return in.Fail("member " + member.name + " holds an invalid UTF-8 character");
            }
        }
        return in.Skip(more, what);
    }
    std::size_t size = FixedPrimitiveSize(member.primitiveType);
    // Char and Decimal have already returned, so 0 here means a code that has no value form, for
    // example 4 or 17.
    if (size == 0) {
        return in.Fail("member " + member.name + " has the invalid primitive type " +
                       std::to_string(member.primitiveType));
    }
    return in.Skip(size, what);
}

// Reads the values in the order of the file's own member list, not that of the table, so a file
// with reordered members still loads. Fields are assigned as it goes, so after a failure data may
// be partly filled; Decode then discards it.
bool ReadValues(ByteReader& in, const std::vector<MemberInfo>& members, SaveData& data) {
    std::vector<const SaveData::Member*> seen;
    for (const MemberInfo& member : members) {
        // Applies to unknown members too: only primitive values have a size that SkipPrimitive can
        // work out, so anything else ends the decoding.
        if (member.binaryType != kBinaryTypePrimitive) {
            return in.Fail("member " + member.name + " is of binary type " +
                           BinaryTypeName(member.binaryType) + ": unsupported");
        }
        const SaveData::Member* known = SaveData::FindMember(member.name);
        if (known == nullptr) {
            if (!SkipPrimitive(in, member)) {
                return false;
            }
            continue;
        }
        // Rows are compared by address, which works because FindMember returns the same table
        // entry for the same name. Only known members are tracked, so the list never outgrows the
        // table.
        for (const SaveData::Member* other : seen) {
            if (other == known) {
                return in.Fail("member " + member.name + " appears twice");
            }
        }
        seen.push_back(known);
        const std::uint8_t expected =
            known->kind == SaveData::Kind::Bool ? kPrimitiveBoolean : kPrimitiveInt32;
        // The stored type must match exactly, with no conversion: an Int16 for an int member would
        // take two bytes where four are read below, and all following values would be misread.
        if (member.primitiveType != expected) {
            return in.Fail("member " + member.name + " is stored as " +
                           PrimitiveTypeName(member.primitiveType) + ", expected " +
                           PrimitiveTypeName(expected));
        }
        const std::string what = "the value of " + member.name;
        if (known->kind == SaveData::Kind::Bool) {
            std::uint8_t value = 0;
            if (!in.U8(value, what)) {
                return false;
            }
            // Any nonzero byte counts as true, although Encode writes only 0 or 1.
            data.*(known->boolField) = value != 0;
        } else {
            std::int32_t value = 0;
            if (!in.I32(value, what)) {
                return false;
            }
            data.*(known->intField) = value;
        }
    }
    return true;
}

// Reads the record body after its type byte, which Decode has already consumed. The steps follow
// the stream order: object id, class name, count, names, types, library id, values.
bool ReadClassRecord(ByteReader& in, std::int32_t rootId, const std::vector<std::int32_t>& libraries,
                     SaveData& data) {
    std::int32_t objectId = 0;
    if (!in.I32(objectId, "the class record")) {
        return false;
    }
    std::string className;
    if (!in.String(className, "the class name")) {
        return false;
    }
    if (className != SaveFile::kClassName) {
        return in.Fail("the root object is a \"" + className + "\", not a " +
                       std::string(SaveFile::kClassName));
    }
    // The header names the root object by id, so the class record must carry that same id to be
    // the save record.
    if (objectId != rootId) {
        return in.Fail("the class record has object id " + std::to_string(objectId) + " but the root is " +
                       std::to_string(rootId));
    }
    const std::size_t countAt = in.position();
    std::int32_t count = 0;
    if (!in.I32(count, "the member count")) {
        return false;
    }
    // Each member takes at least a name byte and a type byte, so a count beyond the remaining
    // input is damage as surely as one beyond the plausible maximum.
    if (count < 0 || count > SaveFile::kMaxMemberCount ||
        static_cast<std::size_t>(count) * 2 > in.remaining()) {
        return in.Fail("member count " + std::to_string(count) + " at byte " + std::to_string(countAt) +
                       " is not plausible");
    }
    std::vector<MemberInfo> members(static_cast<std::size_t>(count));
    for (MemberInfo& member : members) {
        if (!in.String(member.name, "a member name")) {
            return false;
        }
    }
    if (!ReadMemberTypes(in, members)) {
        return false;
    }
    std::int32_t libraryId = 0;
    if (!in.I32(libraryId, "the class record's library id")) {
        return false;
    }
    // Library records come before the class record, so the list is complete by now. An empty list
    // always fails here.
    if (std::find(libraries.begin(), libraries.end(), libraryId) == libraries.end()) {
        return in.Fail("the class record names library " + std::to_string(libraryId) +
                       ", which the file does not declare");
    }
    return ReadValues(in, members, data);
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// write may accept only part of the buffer, so the loop continues from the first unwritten byte.
// An interrupted call is repeated; on other errors errno is left for the caller to report.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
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

/// Makes the rename itself durable; a directory that refuses fsync is not worth failing a save.
void SyncDirectory(const fs::path& directory) {
    // parent_path() is empty for a bare file name such as "save.data", and open needs a real path,
    // so the current directory stands in.
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    // Appends to the whole path with += instead of replacing the extension: "save.data" becomes
    // "save.data.tmp", in the same directory.
    fs::path result = path;
    result += suffix;
    return result;
}

}  // namespace

// Names, types and values are written in separate loops over the same table, and the reader pairs
// them by position, so all loops must keep the same order. With 18 bools and 9 ints, the type
// bytes take 27 + 27 = 54 bytes and the values 18 + 9 * 4 = 54.
std::vector<std::uint8_t> SaveFile::Encode(const SaveData& data, std::string_view libraryName) {
    const auto& members = SaveData::Members();
    ByteWriter out;

    out.U8(kRecordHeader);
    out.I32(kRootObjectId);
    out.I32(-1);  // header id
    out.I32(1);   // major version
    out.I32(0);   // minor version

    out.U8(kRecordBinaryLibrary);
    out.I32(kLibraryId);
    out.String(libraryName);

    out.U8(kRecordClassWithMembersAndTypes);
    out.I32(kRootObjectId);
    out.String(kClassName);
    out.I32(static_cast<std::int32_t>(members.size()));
    for (const SaveData::Member& member : members) {
        out.String(member.name);
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        out.U8(kBinaryTypePrimitive);
    }
    for (const SaveData::Member& member : members) {
        out.U8(member.kind == SaveData::Kind::Bool ? kPrimitiveBoolean : kPrimitiveInt32);
    }
    // Must equal the id in the library record above, or ReadClassRecord refuses the file.
    out.I32(kLibraryId);
    for (const SaveData::Member& member : members) {
        if (member.kind == SaveData::Kind::Bool) {
            out.U8(data.*(member.boolField) ? 1 : 0);
        } else {
            out.I32(data.*(member.intField));
        }
    }

    out.U8(kRecordMessageEnd);
    return out.Take();
}

// Returns a record only when the whole stream up to the end record has been read; each failure
// returns no data and the reader's first error, so a half-filled record never gets out.
SaveFile::DecodeResult SaveFile::Decode(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    SaveData data;
    // Members the file lacks keep 0 or false, not the defaults of a new record.
    for (const SaveData::Member& member : SaveData::Members()) {
        if (member.kind == SaveData::Kind::Bool) {
            data.*(member.boolField) = false;
        } else {
            data.*(member.intField) = 0;
        }
    }

    std::int32_t rootId = 0;
    if (!ReadHeader(in, rootId)) {
        return {std::nullopt, in.error()};
    }
    std::vector<std::int32_t> libraries;
    // Accepts any number of library records and stops at the first class record. The loop ends on
    // every input, because each library record consumes at least six bytes: type, four-byte id and
    // length prefix.
    for (;;) {
        const std::size_t at = in.position();
        std::uint8_t type = 0;
        if (!in.U8(type, "a record type")) {
            return {std::nullopt, in.error()};
        }
        if (type == kRecordBinaryLibrary) {
            std::int32_t id = 0;
            std::string name;
            if (!in.I32(id, "the binary library record") || !in.String(name, "the library name")) {
                return {std::nullopt, in.error()};
            }
            libraries.push_back(id);
            continue;
        }
        if (type == kRecordClassWithMembersAndTypes) {
            if (!ReadClassRecord(in, rootId, libraries, data)) {
                return {std::nullopt, in.error()};
            }
            break;
        }
        in.Fail("record type " + std::to_string(type) + " at byte " + std::to_string(at) +
                " is unsupported here (expected a binary library or a class record)");
        return {std::nullopt, in.error()};
    }
    const std::size_t endAt = in.position();
    // Requiring the end record catches a file cut off right after its last value, which would
    // otherwise look complete.
    std::uint8_t end = 0;
    if (!in.U8(end, "the message end record")) {
        return {std::nullopt, in.error()};
    }
    if (end != kRecordMessageEnd) {
        in.Fail("expected the message end record at byte " + std::to_string(endAt) + ", found record type " +
                std::to_string(end));
        return {std::nullopt, in.error()};
    }
    return {data, {}};
}

fs::path SaveFile::TempPath(const fs::path& path) {
    return WithSuffix(path, ".tmp");
}

fs::path SaveFile::CorruptPath(const fs::path& path) {
    return WithSuffix(path, ".corrupt");
}

// Problems with an existing file become a reason text, and all of them meet in the rename step
// below. The file is moved aside because the next Save to this path would otherwise replace it.
SaveFile::LoadResult SaveFile::LoadSaveData(const fs::path& path, bool loadSaveData) {
    if (!loadSaveData) {
        return {};
    }
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing file is normal on a first start, so the new record comes back without a warning.
    if (!fs::exists(status)) {
        return {};
    }

    std::string reason;
    if (!fs::is_regular_file(status)) {
        reason = "not a regular file";
    } else if (std::uintmax_t size = fs::file_size(path, ec); ec) {
        reason = ec.message();
    } else if (size > kMaxFileBytes) {
        // The size is tested before the buffer is allocated, so at most 1 << 20 = 1048576 bytes
        // are read into memory.
        reason = std::to_string(size) + " bytes, more than any save file";
    } else {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        std::ifstream in(path, std::ios::binary);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Catches a file that became shorter after its size was taken. An empty file passes this
        // test and fails in Decode, which finds no header byte.
        if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
            reason = "read error";
        } else {
            DecodeResult decoded = Decode(bytes);
            if (decoded.data) {
                return {*decoded.data, {}};
            }
            reason = decoded.error;
        }
    }

    const fs::path corrupt = CorruptPath(path);
    std::string warning = "SA: save file " + path.string() + " could not be read (" + reason + "); ";
    // The rename replaces an earlier corrupt copy, so only the latest one is kept. If it fails,
    // the warning says so and play still starts with a new record.
    fs::rename(path, corrupt, ec);
    if (ec) {
        warning += "could not keep it as " + corrupt.filename().string() + " (" + ec.message() + "), ";
    } else {
        SyncDirectory(path.parent_path());
        warning += "kept as " + corrupt.filename().string() + ", ";
    }
    warning += "starting a new record";
    return {SaveData{}, warning};
}

std::string SaveFile::Save(const fs::path& path, const SaveData& data, bool loadSaveData) {
    return Save(path, data, loadSaveData, WriteOptions{});
}

// The order of the steps gives the crash safety: write the temporary file, flush it, close it,
// rename it, flush the directory. Until the rename, the file at path is not touched.
std::string SaveFile::Save(const fs::path& path, const SaveData& data, bool loadSaveData,
                           const WriteOptions& options) {
    if (!loadSaveData) {
        return {};
    }
    const std::string failure = "SA: could not save to " + path.string() + ": ";
    const fs::path directory = path.parent_path();
    std::error_code ec;
    // An empty parent means the current directory, which needs no creating.
    if (!directory.empty() && !fs::is_directory(directory, ec)) {
        fs::create_directories(directory, ec);
        if (ec) {
            return failure + ec.message();
        }
    }

    const fs::path temp = TempPath(path);
    const std::vector<std::uint8_t> bytes = Encode(data);
    // O_TRUNC clears a temporary file left by an interrupted save, so old bytes cannot trail the
    // new ones.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return failure + ErrnoText(errno);
    }
    // The flush must come before the rename. Otherwise the new name could reach the disk ahead of
    // the contents, and a power loss could leave a damaged file in place of the old one.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        // errno is copied first because close and remove may overwrite it before the message is
        // built.
        const int error = errno;
        ::close(fd);
        fs::remove(temp, ec);
        return failure + ErrnoText(error);
    }
    // close can still report a write error, so the save does not go on to the rename until it
    // succeeds. The descriptor is not closed a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        fs::remove(temp, ec);
        return failure + ErrnoText(error);
    }

    // Leaves the temporary file in place, as a real crash would; the next Save truncates it.
    if (options.crashBeforeRename) {
        return failure + "stopped before the rename (simulated crash)";
    }

    // The temporary file lies in the same directory, so the rename stays within one file system
    // and swaps the files in one step.
    fs::rename(temp, path, ec);
    if (ec) {
        // The message is taken before remove, which reuses ec and would overwrite it.
        const std::string reason = ec.message();
        fs::remove(temp, ec);
        return failure + reason;
    }
    SyncDirectory(directory);
    return {};
}

}  // namespace StandardAssets

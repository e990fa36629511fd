// MS-NRBF encoding and bounded decoding of the save record.
#include "data/SaveFile.h"

#include <array>
#include <cstring>
#include <limits>

namespace StandardAssets {

namespace {

namespace fs = std::filesystem;

// Each record in the stream opens with one of these type bytes. The encoder writes these four and
// the decoder accepts no others.
constexpr std::uint8_t kRecordHeader = 0;
constexpr std::uint8_t kRecordClassWithMembersAndTypes = 5;
constexpr std::uint8_t kRecordMessageEnd = 11;
constexpr std::uint8_t kRecordBinaryLibrary = 12;

// The header names the root object by this id and the class record repeats it; the class record
// likewise names its library by kLibraryId. Decode takes other ids too, as long as they agree with
// each other, but only these allow its quick path.
constexpr std::int32_t kRootObjectId = 1;
constexpr std::int32_t kLibraryId = 2;

// Only the first is accepted for a member of the record. The rest are here because they carry
// extra type information, which ReadTypes must step over to stay in line with the stream.
constexpr std::uint8_t kBinaryTypePrimitive = 0;
constexpr std::uint8_t kBinaryTypeSystemClass = 3;
constexpr std::uint8_t kBinaryTypeClass = 4;
constexpr std::uint8_t kBinaryTypePrimitiveArray = 7;

constexpr std::uint8_t kPrimitiveBoolean = 1;
constexpr std::uint8_t kPrimitiveInt32 = 8;

// The type byte is the index, so the order of the names matters. The byte may come straight from a
// damaged file, hence the bounds test.
const char* BinaryTypeName(std::uint8_t type) {
    static const char* const kNames[] = {"Primitive", "String",      "Object",      "SystemClass",
                                         "Class",     "ObjectArray", "StringArray", "PrimitiveArray"};
    return type < std::size(kNames) ? kNames[type] : "unknown";
}

// Indexed by the type byte as well; "unused" fills place 4 so that the later names line up, with
// Int32 at 8.
const char* PrimitiveTypeName(std::uint8_t type) {
    static const char* const kNames[] = {
        "none",  "Boolean", "Byte",     "Char",     "unused", "Decimal", "Double", "Int16", "Int32", "Int64",
        "SByte", "Single",  "TimeSpan", "DateTime", "UInt16", "UInt32",  "UInt64", "Null",  "String"};
    return type < std::size(kNames) ? kNames[type] : "unknown";
}

// The one mapping from member kind to stored type, used both to write the type and to check it on
// reading.
std::uint8_t PrimitiveOf(const SaveData::Member& member) {
    return member.kind == SaveData::Kind::Bool ? kPrimitiveBoolean : kPrimitiveInt32;
}

/// Bytes from a damaged file, fit for a log line: printable ASCII as it is, anything else as \xNN,
/// at most 64 bytes.
std::string Printable(std::string_view bytes) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < 64; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // A backslash is escaped too, as \x5C, so an escape in the output cannot be mistaken for
        // text that was in the file.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    // The limit counts input bytes; with each one escaped the text can reach 256 characters before
    // the dots.
    if (bytes.size() > 64) {
        out += "...";
    }
    return out;
}

// Writes low byte first whatever the machine's own order: 300 becomes 2C 01 00 00. The shifts work
// on the unsigned value, so -1 gives four FF bytes. The caller must have room for four bytes at
// the pointer.
void PutI32(std::uint8_t* at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
    at[2] = static_cast<std::uint8_t>(v >> 16);
    at[3] = static_cast<std::uint8_t>(v >> 24);
}

void AppendI32(std::vector<std::uint8_t>& out, std::int32_t value) {
    out.resize(out.size() + 4);
    PutI32(out.data() + out.size() - 4, value);
}

// The length goes ahead of the text in groups of seven bits, lowest first, with the high bit set
// on each byte that has another after it. A length of 300 is written as AC 02. ByteReader::Length
// undoes this.
void AppendString(std::vector<std::uint8_t>& out, std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // The test comes last so that an empty string still gets its one length byte, 0.
    do {
        std::uint8_t low = length & 0x7F;
        length >>= 7;
        out.push_back(length != 0 ? (low | 0x80) : low);
    } while (length != 0);
    out.insert(out.end(), text.begin(), text.end());
}

/// The class record after its record type byte and before the member values: object id, class
/// name, member names and types, library id. The same bytes in every file this encoder writes.
void AppendClassRecord(std::vector<std::uint8_t>& out) {
    const auto& members = SaveData::Members();
    AppendI32(out, kRootObjectId);
    AppendString(out, SaveFile::kClassName);
    AppendI32(out, static_cast<std::int32_t>(members.size()));
    for (const SaveData::Member& member : members) {
        AppendString(out, member.name);
    }
    // The format groups these by sort: first one binary type byte per member, then the extra
    // information for each in the same order. Writing the two bytes side by side per member would
    // not be readable.
    out.insert(out.end(), members.size(), kBinaryTypePrimitive);
    for (const SaveData::Member& member : members) {
        out.push_back(PrimitiveOf(member));
    }
    // Must be the id that EncodePrefix gives its library record, or ReadLibrary refuses the file.
    AppendI32(out, kLibraryId);
}

// Built once from the member table and shared by both directions: the encoder copies these bytes
// and the decoder compares against them. When the table changes, files written before no longer
// match and are read member by member instead.
const std::vector<std::uint8_t>& ClassRecordBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        AppendClassRecord(out);
        return out;
    }();
    return bytes;
}

/// Everything before the member values: the header, the library record and the class record. It
/// depends only on the library name.
std::vector<std::uint8_t> EncodePrefix(std::string_view libraryName) {
    std::vector<std::uint8_t> out;
    out.reserve(500 + libraryName.size());
    out.push_back(kRecordHeader);
    // The root id; it has to equal the object id that AppendClassRecord writes.
    AppendI32(out, kRootObjectId);
    AppendI32(out, -1);  // header id
    AppendI32(out, 1);   // major version
    AppendI32(out, 0);   // minor version

    // The library comes before the class record because the decoder accepts a class only if its
    // library has already been declared.
    out.push_back(kRecordBinaryLibrary);
    AppendI32(out, kLibraryId);
    AppendString(out, libraryName);

    // The type byte is kept out of ClassRecordBytes, since Decode has already consumed it by the
    // time the bytes are compared.
    out.push_back(kRecordClassWithMembersAndTypes);
    const auto& classRecord = ClassRecordBytes();
    out.insert(out.end(), classRecord.begin(), classRecord.end());
    return out;
}

/// 18 bools of one byte and 9 ints of four.
constexpr std::size_t kValueBytes = 54;

/// What a read is for, spelled out only when the read fails, so the good path builds no text.
struct What {
    // Both parts are views, so the text behind them must outlive the read. The callers pass
    // literals and names from the member table.
    std::string_view text;
    std::string_view member{};
    std::string Str() const {
        std::string out(text);
        out += member;
        return out;
    }
};

/// Sequential reads that never pass the end of the input; the first failure is kept.
class ByteReader {
public:
    // Keeps a view of the input, not a copy, so the bytes must outlive the reader and any string
    // taken from it.
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return pos_; }
    // Cannot wrap below zero, because pos_ never exceeds the size. The checks compare a count
    // against this rather than adding it to pos_, so a huge count cannot overflow.
    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::string& error() { return error_; }

    // Returns false so that a read can return it directly. Later messages are dropped, as they
    // would only follow from the first failure.
    bool Fail(std::string message) {
        if (error_.empty()) {
            error_ = std::move(message);
        }
        return false;
    }

    // Checks for room without moving the position; the caller advances.
    bool Need(std::size_t count, const What& what) { return count <= remaining() || Ends(what); }

    bool U8(std::uint8_t& out, const What& what) {
        if (pos_ >= bytes_.size()) {
            return Ends(what);
        }
        out = bytes_[pos_++];
        return true;
    }

    bool I32(std::int32_t& out, const What& what) {
        if (remaining() < 4) {
            return Ends(what);
        }
        const std::uint8_t* p = bytes_.data() + pos_;
        // Each byte is widened to unsigned 32 bits before its shift; as a plain int, a byte of
        // 0x80 or more shifted by 24 would not fit.
        out = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
        pos_ += 4;
        return true;
    }

    /// Whether the bytes at the read position are exactly `expected`; reads nothing.
    bool At(const std::vector<std::uint8_t>& expected) const {
        return remaining() >= expected.size() &&
               std::memcmp(bytes_.data() + pos_, expected.data(), expected.size()) == 0;
    }
    // Makes no check of its own, so it may only follow a successful At for the same number of
    // bytes.
    void Skip(std::size_t count) { pos_ += count; }

    bool SkipString(const What& what) {
        std::size_t length = 0;
        if (!Length(length, what)) {
            return false;
        }
        if (!Need(length, what)) {
            return false;
        }
        pos_ += length;
        return true;
    }

    /// A 7-bit length prefix of at most 5 bytes, for a length of at most 2^31 - 1.
    bool Length(std::size_t& out, const What& what) {
        // Kept so that the message points at the start of the prefix and not at the byte that
        // broke it.
        const std::size_t start = pos_;
        std::uint32_t value = 0;
        for (int i = 0; i < 5; ++i) {
            std::uint8_t byte = 0;
            if (!U8(byte, what)) {
                return false;
            }
            // The fifth byte supplies bits 28 and up, and only three of those fit below 2^31. The
            // mask refuses higher bits and also the continuation bit, so no sixth byte is ever
            // asked for.
            if (i == 4 && (byte & 0xF8) != 0) {
                return Fail("length prefix of " + what.Str() + " at byte " + std::to_string(start) +
                            " is out of range");
            }
            // For AC 02 the first turn gives 44 and the second adds 2 shifted by 7, which is 256,
            // for a length of 300.
            value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) {
                out = value;
                return true;
            }
        }
        return false;  // unreachable: the fifth byte either ends the prefix or fails above
    }

    /// A length-prefixed string, viewed in place; its length is checked against the input.
    bool String(std::string_view& out, const What& what) {
        const std::size_t start = pos_;
        std::size_t length = 0;
        if (!Length(length, what)) {
            return false;
        }
        // Tested before the view is made, so a damaged length cannot reach past the input, and no
        // memory is set aside for it.
        if (length > remaining()) {
            return Fail(what.Str() + " at byte " + std::to_string(start) + " claims " +
                        std::to_string(length) + " bytes but the file ends " + std::to_string(remaining()) +
                        " bytes later");
        }
        out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }

private:
    /// The input ends inside `what`; kept out of line so the reads above stay small.
    [[gnu::noinline]] bool Ends(const What& what) {
        // A header cut off after 10 bytes reads "file ends at byte 10 inside the serialisation
        // header (at byte 9)": the first number is the size, the second is where the failed read
        // began.
        return Fail("file ends at byte " + std::to_string(bytes_.size()) + " inside " + what.Str() +
                    " (at byte " + std::to_string(pos_) + ")");
    }

    std::span<const std::uint8_t> bytes_;
    // At most bytes_.size(); each read checks for room before moving it.
    std::size_t pos_ = 0;
    std::string error_;
};

// Hands the root id back for the class record to be matched against. The header id is read only to
// get past it.
bool ReadHeader(ByteReader& in, std::int32_t& rootId) {
    const What what{"the serialisation header"};
    std::uint8_t type = 0;
    if (!in.U8(type, what)) {
        return false;
    }
    if (type != kRecordHeader) {
        return in.Fail("not an MS-NRBF stream: first byte is " + std::to_string(type) + ", not 0");
    }
    std::int32_t headerId = 0, major = 0, minor = 0;
    // The || runs the reads in stream order and stops at the first that fails.
    if (!in.I32(rootId, what) || !in.I32(headerId, what) || !in.I32(major, what) || !in.I32(minor, what)) {
        return false;
    }
    if (major != 1 || minor != 0) {
        return in.Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
    return true;
}

/// The class record of the save record: its members, in file order, as indices into
/// SaveData::Members(), then their values.
class ClassReader {
public:
    // Holds references to the reader and the result, which must outlive it. One object serves for
    // one Read, because the seen bits and the mended list are not cleared between calls.
    ClassReader(ByteReader& in, SaveFile::DecodeResult& result) : in_(in), result_(result) {}

    /// Members whose stored value was refused; the caller gives them their defaults.
    const std::vector<const SaveData::Member*>& mended() const { return mended_; }

    bool Read(std::int32_t rootId, std::span<const std::int32_t> libraries, SaveData& data) {
        // The class record as this encoder writes it: the names and types need no reading one by one.
        if (rootId == kRootObjectId && in_.At(ClassRecordBytes()) && Declared(libraries, kLibraryId)) {
            in_.Skip(ClassRecordBytes().size());
            count_ = SaveData::kMemberCount;
            const SaveData::Member* first = SaveData::Members().data();
            for (std::size_t i = 0; i < count_; ++i) order_[i] = first + i;
            // Sets all 27 bits, so the pass for missing members in ReadValues has nothing to do.
            seen_ = (1u << SaveData::kMemberCount) - 1;
            // True skips CheckMember, which would look at type arrays that this path does not
            // fill.
            return ReadValues(data, true);
        }
        std::int32_t objectId = 0;
        if (!in_.I32(objectId, What{"the class record"})) {
            return false;
        }
        std::string_view className;
        if (!in_.String(className, What{"the class name"})) {
            return false;
        }
        if (className != SaveFile::kClassName) {
            return in_.Fail("the root object is a \"" + Printable(className) + "\", not a " +
                            std::string(SaveFile::kClassName));
        }
        if (objectId != rootId) {
            return in_.Fail("the class record has object id " + std::to_string(objectId) +
                            " but the root is " + std::to_string(rootId));
        }
        const std::size_t countAt = in_.position();
        std::int32_t count = 0;
        if (!in_.I32(count, What{"the member count"})) {
            return false;
        }
        // Every member name must be the record's and none may repeat, so more than the record has
        // is damage; so is a count that the rest of the input cannot hold (a name byte and a type
        // byte each).
        if (count < 0 || static_cast<std::size_t>(count) > SaveData::kMemberCount ||
            static_cast<std::size_t>(count) * 2 > in_.remaining()) {
            return in_.Fail("member count " + std::to_string(count) + " at byte " + std::to_string(countAt) +
                            " is not plausible");
        }
        // At most 27 from here on, which is what keeps the indexing of order_ and the two type
        // arrays within bounds.
        count_ = static_cast<std::size_t>(count);
        // The stream holds the parts in this order and each starts where the one before ended, so
        // the calls cannot be swapped. The first failure ends the chain.
        return ReadNames() && ReadTypes() && ReadLibrary(libraries) && ReadValues(data, false);
    }

private:
    bool ReadNames() {
        const auto& members = SaveData::Members();
        for (std::size_t i = 0; i < count_; ++i) {
            const std::size_t at = in_.position();
            std::string_view name;
            if (!in_.String(name, What{"a member name"})) {
                return false;
            }
            // Files are written in declaration order: the member at the same place is the one.
            const SaveData::Member* member = &members[i];
            // In a file without tutHiddenShelf, the second name is tutHiddenStickman; it differs
            // from the table's second entry and is looked up instead. Each later name is then
            // found the same way.
            if (member->name != name) {
                member = SaveData::FindMember(name);
                if (member == nullptr) {
                    return in_.Fail("member \"" + Printable(name) + "\" at byte " + std::to_string(at) +
                                    " is not a member of " + std::string(SaveFile::kClassName));
                }
            }
            // A repeated name passes here; CheckMember refuses it when its value comes up.
            order_[i] = member;
        }
        return true;
    }

    // Two passes, because the stream lists the binary types of all members before the extra
    // information of the first. Types the record cannot use are still stepped over here, and
    // CheckMember then refuses them by name.
    bool ReadTypes() {
        for (std::size_t i = 0; i < count_; ++i) {
            if (!in_.U8(binaryTypes_[i], What{"the member types"})) {
                return false;
            }
        }
        for (std::size_t i = 0; i < count_; ++i) {
            switch (binaryTypes_[i]) {
                case kBinaryTypePrimitive:
                case kBinaryTypePrimitiveArray:
                    // The extra information is one byte for both cases, the primitive type or that
                    // of the array's elements.
                    if (!in_.U8(primitiveTypes_[i], What{"the member types"})) {
                        return false;
                    }
                    break;
                case kBinaryTypeSystemClass:
                    if (!in_.SkipString(What{"a member's class name"})) {
                        return false;
                    }
                    break;
                case kBinaryTypeClass: {
                    std::int32_t libraryId = 0;
                    if (!in_.SkipString(What{"a member's class name"}) ||
                        !in_.I32(libraryId, What{"the member types"})) {
                        return false;
                    }
                    break;
                }
                default:
                    // Types 1, 2, 5 and 6 carry nothing extra, so there is nothing to read for
                    // them. Above 7 the byte is no known type, and how much follows it cannot be
                    // told.
                    if (binaryTypes_[i] > kBinaryTypePrimitiveArray) {
                        return in_.Fail("member " + std::string(order_[i]->name) +
                                        " has the invalid binary type " + std::to_string(binaryTypes_[i]));
                    }
                    break;
            }
        }
        return true;
    }

    static bool Declared(std::span<const std::int32_t> libraries, std::int32_t libraryId) {
        for (std::int32_t id : libraries) {
            if (id == libraryId) {
                return true;
            }
        }
        return false;
    }

    // The last field of the class record; the values begin right after it.
    bool ReadLibrary(std::span<const std::int32_t> libraries) {
        std::int32_t libraryId = 0;
        if (!in_.I32(libraryId, What{"the class record's library id"})) {
            return false;
        }
        if (Declared(libraries, libraryId)) {
            return true;
        }
        return in_.Fail("the class record names library " + std::to_string(libraryId) +
                        ", which the file does not declare");
    }

    /// The general path's per-member checks, in the order the values come.
    bool CheckMember(std::size_t i) {
        const SaveData::Member& member = *order_[i];
        // Must precede the primitive type check below, as primitiveTypes_ has no meaning for a
        // member of most other binary types.
        if (binaryTypes_[i] != kBinaryTypePrimitive) {
            return in_.Fail("member " + std::string(member.name) + " is of binary type " +
                            BinaryTypeName(binaryTypes_[i]) + ": unsupported");
        }
        // order_ points into the member table itself, so the difference of the addresses is the
        // member's index there, whatever its place in the file.
        const auto index = static_cast<std::size_t>(&member - SaveData::Members().data());
        const std::uint32_t bit = 1u << index;
        if ((seen_ & bit) != 0) {
            return in_.Fail("member " + std::string(member.name) + " appears twice");
        }
        seen_ |= bit;
        const std::uint8_t expected = PrimitiveOf(member);
        if (primitiveTypes_[i] != expected) {
            return in_.Fail("member " + std::string(member.name) + " is stored as " +
                            PrimitiveTypeName(primitiveTypes_[i]) + ", expected " +
                            PrimitiveTypeName(expected));
        }
        return true;
    }

    // Returns false only when the stream cannot be followed further. A value that reads well but
    // is not usable is noted by Mend, and reading goes on. The checked flag says that names and
    // types are already known to match.
    bool ReadValues(SaveData& data, bool checked) {
        for (std::size_t i = 0; i < count_; ++i) {
            if (!checked && !CheckMember(i)) {
                return false;
            }
            const SaveData::Member& member = *order_[i];
            const What what{"the value of ", member.name};
            if (member.kind == SaveData::Kind::Bool) {
                std::uint8_t value = 0;
                if (!in_.U8(value, what)) {
                    return false;
                }
                if (value > 1) {
                    Mend(member, std::string(member.name) + " holds the byte " + std::to_string(value) +
                                     ", not 0 or 1");
                    // The value's byte has been consumed, so the next member still starts at the
                    // right place.
                    continue;
                }
                data.*(member.boolField) = value != 0;
            } else {
                std::int32_t value = 0;
                if (!in_.I32(value, what)) {
                    return false;
                }
                if (!SaveData::InRange(member, value)) {
                    std::string sentence = std::string(member.name) + " is " + std::to_string(value);
                    // Without an upper limit only a value below the minimum gets here: coins at -5
                    // gives "coins is -5, less than 0". For slotCount at 12 the text is "slotCount
                    // is 12, outside 1 to 8".
                    if (member.maxValue == std::numeric_limits<std::int32_t>::max()) {
                        sentence += ", less than " + std::to_string(member.minValue);
                    } else {
                        sentence += ", outside " + std::to_string(member.minValue) + " to " +
                                    std::to_string(member.maxValue);
                    }
                    Mend(member, std::move(sentence));
                    continue;
                }
                data.*(member.intField) = value;
            }
        }
        // Members the file lacks (an older writer, or a damaged name) get the defaults of a new record.
        constexpr std::uint32_t kAll = (1u << SaveData::kMemberCount) - 1;
        if (seen_ != kAll) {
            const auto& members = SaveData::Members();
            for (std::size_t i = 0; i < members.size(); ++i) {
                if ((seen_ & (1u << i)) == 0) {
                    // The caller's record holds zeros at this point, so a missing slotCount would
                    // stay 0 instead of 5 without this.
                    data.ResetMember(members[i]);
                    result_.warnings.push_back(std::string(members[i].name) +
                                               " is missing; it takes its default " +
                                               SaveData::DefaultText(members[i]));
                }
            }
        }
        return true;
    }

    // Only notes the member and the warning; the record keeps its zero until Decode walks the
    // mended list.
    void Mend(const SaveData::Member& member, std::string sentence) {
        mended_.push_back(&member);
        result_.warnings.push_back(std::move(sentence) + "; it takes its default " +
                                   SaveData::DefaultText(member));
    }

    // Shared with Decode, which goes on reading from it after the class record.
    ByteReader& in_;
    SaveFile::DecodeResult& result_;
    std::size_t count_ = 0;
    // Bit i stands for Members()[i], not for the i-th member of the file.
    std::uint32_t seen_ = 0;
    // Entry i is the member whose name stands i-th in the file; the values follow in that order.
    // Only the first count_ entries are filled.
    std::array<const SaveData::Member*, SaveData::kMemberCount> order_{};
    std::array<std::uint8_t, SaveData::kMemberCount> binaryTypes_{};
    std::array<std::uint8_t, SaveData::kMemberCount> primitiveTypes_{};
    std::vector<const SaveData::Member*> mended_;
};

// CheckMember shifts a 32-bit one by the member's index, so each index needs a bit of its own.
static_assert(SaveData::kMemberCount <= 32, "the seen-members mask is 32 bits");

}  // namespace

std::vector<std::uint8_t> SaveFile::Encode(const SaveData& data, std::string_view libraryName) {
    // Built once, so that a save under the usual library name only copies the prefix and fills in
    // the values.
    static const std::vector<std::uint8_t> kDefaultPrefix = EncodePrefix(kLibraryName);
    std::vector<std::uint8_t> custom;
    if (libraryName != kLibraryName) {
        custom = EncodePrefix(libraryName);
    }
    // Refers to one of the two vectors without copying; custom is declared outside the if so that
    // it lives as long as this.
    const std::vector<std::uint8_t>& prefix = libraryName == kLibraryName ? kDefaultPrefix : custom;

    // The size is exact: the prefix, 54 bytes of values (18 of one byte and 9 of four) and the end
    // byte. The writes below go through a bare pointer with no checks, so kValueBytes must follow
    // each change to the member table.
    std::vector<std::uint8_t> out(prefix.size() + kValueBytes + 1);
    std::memcpy(out.data(), prefix.data(), prefix.size());
    std::uint8_t* at = out.data() + prefix.size();
    // Values carry no names of their own; they must come in the order in which the class record
    // lists the members.
    for (const SaveData::Member& member : SaveData::Members()) {
        if (member.kind == SaveData::Kind::Bool) {
            *at++ = data.*(member.boolField) ? 1 : 0;
        } else {
            PutI32(at, data.*(member.intField));
            at += 4;
        }
    }
    *at = kRecordMessageEnd;
    return out;
}

SaveFile::DecodeResult SaveFile::Decode(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    ByteReader in(bytes);
    // Warnings gathered before the failure are cleared, as they describe a record that is not
    // handed out. The result is moved from, so each use must return at once.
    auto fail = [&] {
        result.error = std::move(in.error());
        result.warnings.clear();
        return std::move(result);
    };
    // Every member starts at 0 or false; the ones the file lacks or mars get their defaults below.
    static const SaveData kZero = [] {
        SaveData zero;
        for (const SaveData::Member& member : SaveData::Members()) {
            if (member.kind == SaveData::Kind::Bool) {
                zero.*(member.boolField) = false;
            } else {
                zero.*(member.intField) = 0;
            }
        }
        return zero;
    }();
    // A plain SaveData would start with the struct's defaults, such as slotCount 5. From zeros,
    // each field ends up either read from the file or reset on purpose.
    SaveData data = kZero;

    std::int32_t rootId = 0;
    if (!ReadHeader(in, rootId)) {
        return fail();
    }
    // A fixed array, so the number of library records a file holds cannot make the decoder
    // allocate.
    std::array<std::int32_t, kMaxLibraries> libraries{};
    std::size_t libraryCount = 0;
    ClassReader members(in, result);
    for (;;) {
        const std::size_t at = in.position();
        std::uint8_t type = 0;
        if (!in.U8(type, What{"a record type"})) {
            return fail();
        }
        if (type == kRecordBinaryLibrary) {
            std::int32_t id = 0;
            std::string_view name;
            if (!in.I32(id, What{"the binary library record"}) ||
                !in.String(name, What{"the library name"})) {
                return fail();
            }
            // Tested before the store, which keeps the index in bounds and also limits how often
            // the loop can go round.
            if (libraryCount == libraries.size()) {
                in.Fail("more than " + std::to_string(kMaxLibraries) + " binary library records (at byte " +
                        std::to_string(at) + ")");
                return fail();
            }
            libraries[libraryCount++] = id;
            continue;
        }
        if (type == kRecordClassWithMembersAndTypes) {
            // Only the filled part of the array is passed; the unused entries are 0 and would
            // otherwise count as a declared library 0. The first class record ends the loop, so a
            // library after it is not seen.
            if (!members.Read(rootId, std::span(libraries.data(), libraryCount), data)) {
                return fail();
            }
            break;
        }
        in.Fail("record type " + std::to_string(type) + " at byte " + std::to_string(at) +
                " is unsupported here (expected a binary library or a class record)");
        return fail();
    }
    // Gives the refused members their defaults; ReadValues has already done so for the missing
    // ones.
    for (const SaveData::Member* member : members.mended()) {
        data.ResetMember(*member);
    }
    const std::size_t endAt = in.position();
    std::uint8_t end = 0;
    if (!in.U8(end, What{"the message end record"})) {
        return fail();
    }
    if (end != kRecordMessageEnd) {
        in.Fail("expected the message end record at byte " + std::to_string(endAt) + ", found record type " +
                std::to_string(end));
        return fail();
    }
    // Extra bytes after a complete record are a warning and not an error, since all the members
    // have been read by then.
    if (in.remaining() > 0) {
        result.warnings.push_back(std::to_string(in.remaining()) +
                                  " bytes after the message end record at byte " + std::to_string(endAt) +
                                  " are ignored");
    }
    // Assigned only here, after the end record has been found, so a file that fails midway never
    // hands out a half-read record.
    result.data = data;
    return result;
}

}  // namespace StandardAssets

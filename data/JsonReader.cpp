// Typed JSON field reading with "FILE: FIELD: what" messages for the asset loaders.
#include "data/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <system_error>

#include "data/WholeFile.h"

namespace StandardAssets {

namespace {

// Well-formed ASCII JSON read straight into the document nlohmann's parser would model (integers
// unsigned unless negative, other numbers by strtod). It gives up on anything else (\u escapes,
// bytes beyond ASCII, numbers out of range, any fault): nlohmann's parser then reads the text,
// with its own messages.
class PlainJson {
public:
    // The reader only points into `text`, so the caller's characters must stay alive until
    // Document returns. The values it builds own their strings and do not refer back to the text.
    explicit PlainJson(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {
        stack_.reserve(64);  // the values of an asset's open containers, as deep as they go
    }

    // Runs once per reader, since it advances `p_` and takes the result off the stack. A
    // successful Value(0) leaves exactly one value there, the root. Anything but whitespace after
    // it (`{} x`) is refused, and on a refusal `out` is untouched.
    bool Document(JsonValue& out) {
        SkipSpace();
        if (!Value(0))
            return false;
        SkipSpace();
        if (p_ != end_)
            return false;
        out = std::move(stack_.back());
        return true;
    }

private:
    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // The length is compared first, so a text that ends in the middle of a word (`tru`) is refused
    // without reading past `end_`. Characters glued to the word (`trueish`) are caught by the
    // caller, which finds neither a comma, a closing bracket nor the end there.
    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // Each value read goes on the stack; a closed container takes its elements off it at once,
    // into storage of their exact number.
    // `depth` counts the containers around the value.
    bool Value(int depth) {
        if (p_ == end_)
            return false;
        switch (*p_) {
            case '{':
                // `depth` is 0 for the outermost container, so 64 nested ones (depths 0 to 63)
                // pass and the 65th is refused. NestsDeeperThan draws the line at the same place
                // and supplies the message, as nothing here records a fault.
                return depth < JsonReader::kMaxNesting && Container(JsonValue::value_t::object, '}', depth);
            case '[':
                return depth < JsonReader::kMaxNesting && Container(JsonValue::value_t::array, ']', depth);
            case '"': {
                std::string text;
                if (!String(text))
                    return false;
                stack_.emplace_back(std::move(text));
                return true;
            }
            case 't':
                // The value is pushed before the word is checked. A mismatch leaves it behind,
                // which does no harm because a false result abandons the whole stack.
                stack_.emplace_back(true);
                return Literal("true");
            case 'f':
                stack_.emplace_back(false);
                return Literal("false");
            case 'n':
                stack_.emplace_back();
                return Literal("null");
            default:
                // Stray characters land here as well, for instance the `]` of `[1,]`; Number
                // refuses them because they do not start with a digit or a minus sign and a digit.
                return Number();
        }
    }

    // `first` marks where this container's elements begin on the shared stack. For `[1,[2,3]]` the
    // outer array has first = 0 and pushes 1. The inner one has first = 1, pushes 2 and 3, then
    // replaces both with one array. The outer array then finds two elements from index 0 and
    // leaves a single value in their place.
    bool Container(JsonValue::value_t type, char close, int depth) {
        const std::size_t first = stack_.size();
        const bool object = type == JsonValue::value_t::object;
        ++p_;
        SkipSpace();
        // The empty container is handled apart, because the loop below requires an element on each
        // turn and so would refuse `[]`.
        if (p_ < end_ && *p_ == close) {
            ++p_;
        } else {
            for (;;) {
                std::string key;
                if (object) {
                    if (p_ == end_ || *p_ != '"' || !String(key))
                        return false;
                    SkipSpace();
                    if (p_ == end_ || *p_ != ':')
                        return false;
                    ++p_;
                    SkipSpace();
                }
                if (!Value(depth + 1))
                    return false;
                // Value has just left its result on top of the stack, so the name read before it
                // belongs to the back element. A nested container has already been reduced to one
                // value by now.
                if (object)
                    stack_.back().setName(std::move(key));
                bool closed = false;
                if (!AfterElement(close, closed))
                    return false;
                if (closed)
                    break;
            }
        }
        // The count is known only once the container closes, which is why the elements wait on the
        // stack until now. They are moved rather than copied, so nested vectors and strings change
        // owner without being duplicated.
        std::vector<JsonValue> elements;
        elements.reserve(stack_.size() - first);
        std::move(stack_.begin() + static_cast<std::ptrdiff_t>(first), stack_.end(),
                  std::back_inserter(elements));
        // Drops the moved-from elements before the container itself is pushed, so that the
        // enclosing container sees one value and not the leftovers too.
        stack_.resize(first);
        stack_.emplace_back(type, std::move(elements));
        return true;
    }

    // After a member or element: the closing bracket (`closed`), or a comma and what follows it.
    bool AfterElement(char close, bool& closed) {
        SkipSpace();
        if (p_ == end_)
            return false;
        if (*p_ == close) {
            ++p_;
            closed = true;
            return true;
        }
        if (*p_ != ',')
            return false;
        ++p_;
        SkipSpace();
        return true;
    }

    // Copies runs of plain characters in one go and stops only at a quote, a backslash, a control
    // character or a byte beyond ASCII. The text `a\nb"` appends `a`, then a line feed for the
    // escape, then `b`, and ends at the quote.
    bool String(std::string& out) {
        ++p_;  // the opening quote
        for (;;) {
            const char* run = p_;
            while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            out.append(run, p_);
            if (p_ == end_)
                return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            // The run stopped at something other than a quote. Only a backslash with a character
            // after it may continue; a raw control character, a byte beyond ASCII or a backslash
            // ending the text gives up here.
            if (*p_ != '\\' || end_ - p_ < 2)
                return false;
            char escaped = 0;
            switch (p_[1]) {
                case '"':
                    escaped = '"';
                    break;
                case '\\':
                    escaped = '\\';
                    break;
                case '/':
                    escaped = '/';
                    break;
                case 'b':
                    escaped = '\b';
                    break;
                case 'f':
                    escaped = '\f';
                    break;
                case 'n':
                    escaped = '\n';
                    break;
                case 'r':
                    escaped = '\r';
                    break;
                case 't':
                    escaped = '\t';
                    break;
                default:
                    return false;
            }
            out += escaped;
            p_ += 2;
        }
    }

    // First walks the JSON number grammar to find where the number ends and whether it has a
    // fraction or an exponent, then converts exactly that stretch. The walk matters because the
    // conversion functions accept forms that JSON does not, such as `.5` or `1.` for strtod.
    bool Number() {
        const char* start = p_;
        auto digit = [&] { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; };
        bool negative = p_ < end_ && *p_ == '-';
        if (negative)
            ++p_;
        if (!digit())
            return false;
        // A leading zero stands alone. For `01` the number ends after the 0, and the leftover 1
        // makes the caller refuse the text.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (digit()) ++p_;
        }
        bool integral = true;
        if (p_ < end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (!digit())
                return false;
            while (digit()) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (!digit())
                return false;
            while (digit()) ++p_;
        }
        if (integral) {
            // Only a minus sign makes an integer signed: `5` is stored as unsigned and `-5` as
            // signed, so readers of integers must handle both kinds. An integer too large for 64
            // bits fails in from_chars and leaves the text to nlohmann's parser.
            if (negative) {
                std::int64_t value = 0;
                auto [end, ec] = std::from_chars(start, p_, value);
                if (ec != std::errc() || end != p_)
                    return false;
                stack_.emplace_back(value);
            } else {
                std::uint64_t value = 0;
                auto [end, ec] = std::from_chars(start, p_, value);
                if (ec != std::errc() || end != p_)
                    return false;
                stack_.emplace_back(value);
            }
            return true;
        }
        // strtod as nlohmann's lexer calls it, on the number alone, in a locale whose decimal
        // point is the JSON one.
        char buffer[64];
        // strtod needs a terminated string and the text is not one, hence the copy. Numbers of up
        // to 63 characters fit beside the terminator; longer ones are left to nlohmann's parser.
        std::size_t length = static_cast<std::size_t>(p_ - start);
        const std::lconv* locale = std::localeconv();
        if (length >= sizeof buffer || locale == nullptr || locale->decimal_point == nullptr ||
            std::string_view(locale->decimal_point) != ".")
            return false;
        std::copy(start, p_, buffer);
        buffer[length] = '\0';
        char* end = nullptr;
        double value = std::strtod(buffer, &end);
        // strtod must have used each character copied, and an overflow such as `1e400`, which it
        // returns as infinity, is refused so that no infinite value enters the document.
        if (end != buffer + length || !std::isfinite(value))
            return false;
        stack_.emplace_back(value);
        return true;
    }

    // `p_` is the next unread character and does not pass `end_`. The text need not be terminated,
    // so it is compared with `end_` before it is read.
    const char* p_;
    const char* end_;
    std::vector<JsonValue> stack_;
};

// Whether arrays and objects nest deeper than `limit` anywhere in the text, brackets inside strings
// not counted. A lexical count, so it holds for text that is not well-formed too.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that the quote in `"\"["` does not end the string
            // and let the bracket after it be counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

std::string FaultText(const WholeFile& file, std::uintmax_t maxBytes) {
    using Fault = WholeFile::Fault;
    switch (file.fault) {
        case Fault::none:
            return {};
        case Fault::missing:
            return "no such file";
        case Fault::folder:
            return "is a folder, not a file";
        case Fault::notRegular:
            return "is not a regular file";
        case Fault::cannotOpen:
            return "cannot be opened";
        case Fault::readError:
            return "read error";
        // Leaves the switch for the message below, the only one that needs the sizes.
        case Fault::tooLarge:
            break;
    }
    return std::to_string(file.size) + " bytes, more than the " + std::to_string(maxBytes) +
           " bytes allowed for this file";
}

}  // namespace

// Recurses once per nesting level, so ParseDocument checks the depth before calling it. nlohmann's
// default object is a sorted map, so members arrive in name order with repeated names already
// merged. Find and RejectUnknownKeys are written to give the same answer for either route into the
// model.
JsonValue JsonValue::From(const nlohmann::json& value) {
    switch (value.type()) {
        case value_t::object: {
            std::vector<JsonValue> members;
            members.reserve(value.size());
            for (auto it = value.begin(); it != value.end(); ++it) {
                members.push_back(From(it.value()));
                members.back().setName(it.key());
            }
            return JsonValue(value_t::object, std::move(members));
        }
        case value_t::array: {
            std::vector<JsonValue> elements;
            elements.reserve(value.size());
            for (const nlohmann::json& element : value) elements.push_back(From(element));
            return JsonValue(value_t::array, std::move(elements));
        }
        case value_t::string:
            return JsonValue(value.get<std::string>());
        case value_t::boolean:
            return JsonValue(value.get<bool>());
        case value_t::number_integer:
            return JsonValue(value.get<std::int64_t>());
        case value_t::number_unsigned:
            return JsonValue(value.get<std::uint64_t>());
        case value_t::number_float:
            return JsonValue(value.get<double>());
        // Null comes here, and so would the kinds that JSON text cannot express, such as binary.
        default:
            return JsonValue();
    }
}

double JsonValue::number() const {
    switch (type_) {
        case value_t::number_integer:
            return static_cast<double>(integer_);
        case value_t::number_unsigned:
            return static_cast<double>(unsigned_);
        case value_t::number_float:
            return float_;
        default:
            return 0;
    }
}

std::size_t JsonValue::size() const {
    switch (type_) {
        case value_t::null:
            return 0;
        case value_t::object:
        case value_t::array:
            return elements_.size();
        default:
            return 1;
    }
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (type_ != value_t::object)
        return nullptr;
    // Searches from the back so that the last of repeated names counts: `{"a":1,"a":2}` gives 2.
    // The search is linear, and the pointer returned refers into this value and lasts only as long
    // as its elements do.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (it->name_ == key)
            return &*it;
    }
    return nullptr;
}

// Goes through nlohmann for numbers and strings so that digits, quoting and escapes match its
// output. Arrays and objects are not spelled out and give "null"; Describe asks only for numbers.
std::string JsonValue::dump() const {
    switch (type_) {
        case value_t::number_integer:
            return nlohmann::json(integer_).dump();
        case value_t::number_unsigned:
            return nlohmann::json(unsigned_).dump();
        case value_t::number_float:
            return nlohmann::json(float_).dump();
        case value_t::boolean:
            return boolean_ ? "true" : "false";
        case value_t::string:
            return nlohmann::json(string_).dump();
        default:
            return "null";
    }
}

// A parent given as text passes on its characters, so only those must outlive the child. A parent
// made by Key or Index is linked by address and must itself stay in place. The characters of `key`
// are not copied either.
FieldPath FieldPath::Key(std::string_view key) const& {
    FieldPath child;
    child.kind_ = Kind::key;
    child.text_ = key;
    if (kind_ == Kind::text)
        child.parentText_ = text_;
    else
        child.parent_ = this;
    return child;
}

FieldPath FieldPath::Index(std::size_t index) const& {
    // Borrows Key's choice between parent text and parent link, then turns the empty key into an
    // index.
    FieldPath child = Key({});
    child.kind_ = Kind::index;
    child.index_ = index;
    return child;
}

// Writes the parent first, recursing up to the textual root. From an empty root, the key `camera`
// adds no dot because `out` is still empty, then `types` adds `.types`, index 2 adds `[2]` and
// `position` adds `.position`. The dot depends on `out` holding nothing but this path, so str()
// starts with an empty string.
void FieldPath::AppendTo(std::string& out) const {
    if (kind_ == Kind::text) {
        out.append(text_);
        return;
    }
    if (parent_ != nullptr)
        parent_->AppendTo(out);
    else
        out.append(parentText_);
    if (kind_ == Kind::key) {
        if (!out.empty())
            out.append(1, '.');
        out.append(text_);
    } else {
        // A 64-bit index has at most 20 digits, so to_chars cannot run out of room and its error
        // code is not looked at.
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, index_).ptr;
        out.append(1, '[').append(digits, static_cast<std::size_t>(end - digits)).append(1, ']');
    }
}

std::string FieldPath::str() const {
    std::string out;
    AppendTo(out);
    return out;
}

JsonReader::JsonReader(std::string fileLabel) : fileLabel_(std::move(fileLabel)) {}

void JsonReader::Fail(const FieldPath& field, std::string_view what) {
    if (failed()) {
        return;
    }
    // The label and colon also serve as the failed flag: failed() only tests whether `error_` is
    // empty, and this makes it non-empty even for an empty label or message.
    error_ = fileLabel_ + ": ";
    if (std::string path = field.str(); !path.empty()) {
        error_ += path + ": ";
    }
    error_ += what;
}

std::optional<std::string> JsonReader::ReadFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::string text;
    const WholeFile file = ReadWholeFile(path, maxBytes, text);
    if (file.fault == WholeFile::Fault::none)
        return text;
    Fail("", FaultText(file, maxBytes));
    return std::nullopt;
}

// Tries PlainJson first. Its refusal is not a fault and records nothing; it only means that
// nlohmann's parser must read the text again from the start and decide. A string holding an
// accented letter takes that second route and still succeeds.
std::optional<JsonReader::Json> JsonReader::ParseDocument(std::string_view text) {
    if (Json plain; PlainJson(text).Document(plain))
        return plain;
    // nlohmann's parser would take any depth, and building our model from its one recurses.
    if (NestsDeeperThan(text, kMaxNesting)) {
        Fail("", "arrays and objects nested more than " + std::to_string(kMaxNesting) + " deep");
        return std::nullopt;
    }
    // Only nlohmann's own exceptions become a recorded fault here; others, such as a failed
    // allocation, pass through to the caller.
    try {
        return Json::From(nlohmann::json::parse(text.begin(), text.end()));
    } catch (const nlohmann::json::exception& e) {
        // nlohmann prefixes "[json.exception.parse_error.101] "; the id helps nobody reading a log.
        std::string what = e.what();
        if (!what.empty() && what.front() == '[') {
            std::size_t close = what.find("] ");
            if (close != std::string::npos) {
                what.erase(0, close + 2);
            }
        }
        Fail("", "malformed JSON: " + what);
        return std::nullopt;
    }
}

std::string JsonReader::Child(std::string_view parent, std::string_view key) {
    // A named local is required, since Key is deleted for temporaries.
    const FieldPath path = parent;
    return path.Key(key).str();
}

std::string JsonReader::Element(std::string_view parent, std::size_t index) {
    const FieldPath path = parent;
    return path.Index(index).str();
}

const JsonReader::Json* JsonReader::Find(const Json& object, std::string_view key) {
    return object.Find(key);
}

std::string JsonReader::Describe(const Json& value) {
    switch (value.type()) {
        case JsonValue::value_t::null:
            return "null";
        case JsonValue::value_t::object:
            return "an object";
        case JsonValue::value_t::array:
            return "an array";
        case JsonValue::value_t::string:
            return "a string";
        case JsonValue::value_t::boolean:
            return "a boolean";
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned:
            // Numbers are quoted with their value, so that a message can read "expected an
            // integer, found the number 2.5"; other kinds are only named, which keeps long strings
            // out of it.
            return "the integer " + value.dump();
        case JsonValue::value_t::number_float:
            return "the number " + value.dump();
        default:
            return "an unsupported value";
    }
}

// Hands `ok` back so that callers can test and report in one expression. The message is built only
// on failure, so a successful read costs no string.
bool JsonReader::Expect(bool ok, const Json& value, const FieldPath& field, std::string_view expected) {
    if (!ok) {
        Fail(field, "expected " + std::string(expected) + ", found " + Describe(value));
    }
    return ok;
}

bool JsonReader::ExpectObject(const Json& value, const FieldPath& field) {
    return Expect(value.is_object(), value, field, "an object");
}

bool JsonReader::ExpectArray(const Json& value, const FieldPath& field) {
    return Expect(value.is_array(), value, field, "an array");
}

// Looks at names only. Null and scalars have no elements and pass, so checking the kind is
// ExpectObject's part. With `zeta` and `beta` both unknown, `beta` is reported wherever it stands
// in the file.
bool JsonReader::RejectUnknownKeys(const Json& object, const FieldPath& field,
                                   std::initializer_list<std::string_view> known) {
    // The first unknown name in name order, as a map of the members would list them.
    const std::string* unknown = nullptr;
    for (const Json& member : object.elements()) {
        if (std::find(known.begin(), known.end(), member.name()) == known.end() &&
            (unknown == nullptr || member.name() < *unknown))
            unknown = &member.name();
    }
    if (unknown != nullptr) {
        Fail(field.Key(*unknown), "unknown field");
        return false;
    }
    return true;
}

// Like the other Read functions, writes `out` only on success, so a default placed there
// beforehand survives a fault.
bool JsonReader::ReadBool(const Json& value, const FieldPath& field, bool& out) {
    if (!Expect(value.is_boolean(), value, field, "true or false")) {
        return false;
    }
    out = value.boolean();
    return true;
}

bool JsonReader::ReadInt32(const Json& value, const FieldPath& field, std::int32_t& out) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Non-negative integers are stored as unsigned and are handled first, compared as 64-bit
    // unsigned. 18446744073709551615 is therefore reported as out of range; seen through integer()
    // it would turn into -1 and pass.
    if (value.is_number_unsigned()) {
        std::uint64_t v = value.unsignedInteger();
        if (v > static_cast<std::uint64_t>(kMax)) {
            Fail(field, value.dump() + " is outside the 32-bit integer range");
            return false;
        }
        out = static_cast<std::int32_t>(v);
        return true;
    }
    // What remains is a negative integer or a wrong kind. The stored kind decides, not the value,
    // so `3.0` and `1e3` are refused although they are whole.
    if (!Expect(value.is_number_integer(), value, field, "an integer")) {
        return false;
    }
    std::int64_t v = value.integer();
    if (v < kMin || v > kMax) {
        Fail(field, value.dump() + " is outside the 32-bit integer range");
        return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
}

bool JsonReader::ReadFloat(const Json& value, const FieldPath& field, float& out) {
    if (!Expect(value.is_number(), value, field, "a number")) {
        return false;
    }
    // Integers are accepted too, so `3` reads as 3.0. The range is tested as a double, because
    // converting one beyond the float range, such as 1e39, is undefined behaviour. Precision a
    // float cannot hold is lost without a fault.
    double v = value.number();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        Fail(field, value.dump() + " is outside the range of a float");
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool JsonReader::ReadString(const Json& value, const FieldPath& field, std::string& out) {
    if (!Expect(value.is_string(), value, field, "a string")) {
        return false;
    }
    out = value.string();
    return true;
}

bool JsonReader::BoolField(const Json& object, const FieldPath& parent, std::string_view key, bool& out) {
    const Json* value = Find(object, key);
    // Absent counts as success, so false means that a fault was recorded. A member present as null
    // is not absent: it reaches ReadBool and fails as the wrong kind.
    return value == nullptr || ReadBool(*value, parent.Key(key), out);
}

bool JsonReader::Int32Field(const Json& object, const FieldPath& parent, std::string_view key,
                            std::int32_t& out) {
    const Json* value = Find(object, key);
    return value == nullptr || ReadInt32(*value, parent.Key(key), out);
}

bool JsonReader::FloatField(const Json& object, const FieldPath& parent, std::string_view key, float& out) {
    const Json* value = Find(object, key);
    return value == nullptr || ReadFloat(*value, parent.Key(key), out);
}

bool JsonReader::ColorField(const Json& object, const FieldPath& parent, std::string_view key,
                            engine::Color& out) {
    const Json* value = Find(object, key);
    if (value == nullptr)
        return true;
    // Kept as a local because two different faults may need it: a value that is not a string,
    // reported by ReadString, and a string that FromHex does not accept.
    const FieldPath field = parent.Key(key);
    std::string text;
    if (!ReadString(*value, field, text))
        return false;
    std::optional<engine::Color> color = engine::Color::FromHex(text);
    if (!color) {
        Fail(field, "expected a colour \"#RRGGBBAA\", found \"" + text + "\"");
        return false;
    }
    out = *color;
    return true;
}

bool JsonReader::Vector2Field(const Json& object, const FieldPath& parent, std::string_view key,
                              engine::Vector2& out) {
    const Json* value = Find(object, key);
    if (value == nullptr)
        return true;
    const FieldPath field = parent.Key(key);
    // The length must be checked before the elements are read, as operator[] has no bounds check.
    // The is_array test matters as well, since an object with two members also has size 2.
    if (!value->is_array() || value->size() != 2) {
        Fail(field, "expected two numbers [x, y], found " + Describe(*value));
        return false;
    }
    // Both numbers go into a local first, so that `[1, "a"]` fails on the second, reported under
    // `[1]`, without leaving `out` half changed.
    engine::Vector2 v;
    if (!ReadFloat((*value)[0], field.Index(0), v.x) || !ReadFloat((*value)[1], field.Index(1), v.y))
        return false;
    out = v;
    return true;
}

bool JsonReader::StringField(const Json& object, const FieldPath& parent, std::string_view key,
                             std::string& out) {
    const Json* value = Find(object, key);
    return value == nullptr || ReadString(*value, parent.Key(key), out);
}

}  // namespace StandardAssets

// Reads typed fields out of a parsed JSON asset and turns every fault into one message
// "FILE: FIELD: what", so that asset loaders never let a parser exception escape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace StandardAssets {

/// A parsed JSON asset as nlohmann's parser would model it (integers unsigned unless negative,
/// the last of repeated names counting), held in one allocation per object or array instead of
/// one per member and per string. An object's members stay in the file's order.
class JsonValue {
public:
    using value_t = nlohmann::json::value_t;
    using exception = nlohmann::json::exception;

    JsonValue() = default;
    explicit JsonValue(bool value) : type_(value_t::boolean) { boolean_ = value; }
    explicit JsonValue(std::int64_t value) : type_(value_t::number_integer) { integer_ = value; }
    explicit JsonValue(std::uint64_t value) : type_(value_t::number_unsigned) { unsigned_ = value; }
    explicit JsonValue(double value) : type_(value_t::number_float) { float_ = value; }
    explicit JsonValue(std::string value) : type_(value_t::string), string_(std::move(value)) {}
    /// An array of `elements`, or an object whose members are `elements`, each named by `name()`.
    JsonValue(value_t container, std::vector<JsonValue> elements)
        : type_(container), elements_(std::move(elements)) {}
    /// The same document read from nlohmann's model.
    static JsonValue From(const nlohmann::json& value);

    value_t type() const { return type_; }
    bool is_null() const { return type_ == value_t::null; }
    bool is_object() const { return type_ == value_t::object; }
    bool is_array() const { return type_ == value_t::array; }
    bool is_string() const { return type_ == value_t::string; }
    bool is_boolean() const { return type_ == value_t::boolean; }
    bool is_number() const { return is_number_integer() || is_number_float(); }
    /// Signed or unsigned, as nlohmann counts them.
    bool is_number_integer() const { return type_ == value_t::number_integer || is_number_unsigned(); }
    bool is_number_unsigned() const { return type_ == value_t::number_unsigned; }
    bool is_number_float() const { return type_ == value_t::number_float; }

    bool boolean() const { return boolean_; }
    std::int64_t integer() const {
        return type_ == value_t::number_unsigned ? static_cast<std::int64_t>(unsigned_) : integer_;
    }
    std::uint64_t unsignedInteger() const { return unsigned_; }
    /// Any number as a double, as nlohmann's get<double>() gives it.
    double number() const;
    const std::string& string() const { return string_; }

    /// Elements of an array, members of an object (repeated names included), 0 for null and 1
    /// for any other value, as nlohmann counts.
    std::size_t size() const;
    const JsonValue& operator[](std::size_t index) const { return elements_[index]; }
    const std::vector<JsonValue>& elements() const { return elements_; }
    /// A member's name.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// The last member named `key`, or nullptr (also when this is not an object).
    const JsonValue* Find(std::string_view key) const;

    /// A scalar written as nlohmann writes it ("2.5", "1e+400" never: numbers are finite).
    std::string dump() const;

private:
    value_t type_ = value_t::null;
    union {
        bool boolean_;
        std::int64_t integer_;
        std::uint64_t unsigned_ = 0;
        double float_;
    };
    std::string string_;
    std::string name_;
    std::vector<JsonValue> elements_;
};

/// Where a value sits in its document ("camera.types[2].position"): a link to the path around it
/// and a key or index, spelled out only for a message, so reading a value builds no string.
/// A path made by Key or Index refers to this one (its text, when this one is given as text), so
/// it is used while this one lives, as a parameter or a local of the function holding this one;
/// a temporary's Key or Index would outlive it, so they are refused.
class FieldPath {
public:
    FieldPath() = default;
    FieldPath(const char* text) : text_(text) {}
    FieldPath(std::string_view text) : text_(text) {}
    FieldPath(const std::string& text) : text_(text) {}

    FieldPath Key(std::string_view key) const&;
    FieldPath Index(std::size_t index) const&;
    FieldPath Key(std::string_view key) const&& = delete;
    FieldPath Index(std::size_t index) const&& = delete;
    /// "parent.key", "parent[index]", or "key" at the top level.
    std::string str() const;
    bool empty() const { return kind_ == Kind::text && text_.empty(); }

private:
    enum class Kind : std::uint8_t { text, key, index };
    void AppendTo(std::string& out) const;

    Kind kind_ = Kind::text;
    std::string_view text_;              // the whole path (text) or the key
    std::string_view parentText_;        // the parent's text, when the parent was given as text
    const FieldPath* parent_ = nullptr;  // the parent, when it was made by Key or Index
    std::size_t index_ = 0;
};

class JsonReader {
public:
    using Json = JsonValue;

    /// `fileLabel` is how the file is named in messages, as the caller gave it.
    explicit JsonReader(std::string fileLabel);

    const std::string& fileLabel() const { return fileLabel_; }
    bool failed() const { return !error_.empty(); }
    /// The first fault recorded, or empty.
    const std::string& error() const { return error_; }

    /// Records "FILE: FIELD: what" ("FILE: what" when `field` is empty). Only the first fault is
    /// kept: later ones are usually consequences of it.
    void Fail(const FieldPath& field, std::string_view what);

    /// Asset files are small; a longer file is refused before it is read.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
    /// Arrays and objects nest at most this deep (a level file nests 6). A deeper document is
    /// refused before any of it is built, so no reader recurses deeper than this, even on the
    /// browser's small stack.
    static constexpr int kMaxNesting = 64;

    /// The whole text of a file; nothing (and a recorded fault) when it cannot be read, is not a
    /// regular file (a folder, a device) or holds more than `maxBytes`.
    std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                        std::uintmax_t maxBytes = kMaxFileBytes);
    /// The parsed document; nothing (and a recorded fault) when the text is not well-formed JSON
    /// or nests deeper than kMaxNesting.
    std::optional<Json> ParseDocument(std::string_view text);

    /// "parent.key", or "key" at the top level.
    static std::string Child(std::string_view parent, std::string_view key);
    /// "parent[index]".
    static std::string Element(std::string_view parent, std::size_t index);
    /// The member `key` of `object`, or nullptr when it is absent.
    static const Json* Find(const Json& object, std::string_view key);

    bool ExpectObject(const Json& value, const FieldPath& field);
    bool ExpectArray(const Json& value, const FieldPath& field);
    /// Fails on the first member of `object` whose name is not in `known`, so that a misspelt
    /// field is reported instead of silently taking its default.
    bool RejectUnknownKeys(const Json& object, const FieldPath& field,
                           std::initializer_list<std::string_view> known);

    bool ReadBool(const Json& value, const FieldPath& field, bool& out);
    /// Integral JSON numbers in the 32-bit signed range only; 2.5 or 1e10 are faults.
    bool ReadInt32(const Json& value, const FieldPath& field, std::int32_t& out);
    bool ReadFloat(const Json& value, const FieldPath& field, float& out);
    bool ReadString(const Json& value, const FieldPath& field, std::string& out);

    /// A name looked up by `parse`; `kind` names the enumeration in messages ("colour").
    template <typename Enum>
    bool ReadEnum(const Json& value, const FieldPath& field, Enum& out,
                  std::optional<Enum> (*parse)(std::string_view), std::string_view kind) {
        if (!Expect(value.is_string(), value, field, "a string")) {
            return false;
        }
        const std::string& name = value.string();
        std::optional<Enum> parsed = parse(name);
        if (!parsed) {
            Fail(field, "unknown " + std::string(kind) + " \"" + name + "\"");
            return false;
        }
        out = *parsed;
        return true;
    }

    /// The Read* operations on an optional member: an absent member leaves `out` untouched.
    bool BoolField(const Json& object, const FieldPath& parent, std::string_view key, bool& out);
    bool Int32Field(const Json& object, const FieldPath& parent, std::string_view key, std::int32_t& out);
    bool FloatField(const Json& object, const FieldPath& parent, std::string_view key, float& out);
    bool StringField(const Json& object, const FieldPath& parent, std::string_view key, std::string& out);
    /// A colour written "#RRGGBBAA" (or "#RRGGBB", opaque).
    bool ColorField(const Json& object, const FieldPath& parent, std::string_view key, engine::Color& out);
    /// Two numbers written [x, y].
    bool Vector2Field(const Json& object, const FieldPath& parent, std::string_view key,
                      engine::Vector2& out);
    template <typename Enum>
    bool EnumField(const Json& object, const FieldPath& parent, std::string_view key, Enum& out,
                   std::optional<Enum> (*parse)(std::string_view), std::string_view kind) {
        const Json* value = Find(object, key);
        return value == nullptr || ReadEnum(*value, parent.Key(key), out, parse, kind);
    }

    /// "a string", "a number", "an array", ... for "expected X, found Y" messages.
    static std::string Describe(const Json& value);

private:
    bool Expect(bool ok, const Json& value, const FieldPath& field, std::string_view expected);

    std::string fileLabel_;
    std::string error_;
};

/// A JSON asset read into a record: the record, or nothing and the message naming the file.
template <class T>
struct JsonAsset {
    std::optional<T> value;
    std::string error;
};

/// Parses an asset's text (ParseDocument, within kMaxNesting) and lets
/// `read(reader, root, record)` fill a fresh T. Every fault, a parser exception included, becomes
/// the one message "FILE: FIELD: what", with `fileLabel` as FILE.
template <class T, class Read>
JsonAsset<T> ParseJsonAsset(std::string_view text, std::string_view fileLabel, Read&& read) {
    JsonReader reader{std::string(fileLabel)};
    T record{};
    try {
        if (std::optional<JsonValue> root = reader.ParseDocument(text)) {
            read(reader, *root, record);
        }
    } catch (const JsonValue::exception& e) {
        reader.Fail("", e.what());
    }
    if (reader.failed()) {
        return {std::nullopt, reader.error()};
    }
    return {std::move(record), {}};
}

/// The same from the whole file (JsonReader::ReadFile, at most `maxBytes`), named in messages
/// as `path` spells it.
template <class T, class Read>
JsonAsset<T> LoadJsonAsset(const std::filesystem::path& path, Read&& read,
                           std::uintmax_t maxBytes = JsonReader::kMaxFileBytes) {
    JsonReader reader(path.string());
    std::optional<std::string> text = reader.ReadFile(path, maxBytes);
    if (!text) {
        return {std::nullopt, reader.error()};
    }
    return ParseJsonAsset<T>(*text, path.string(), std::forward<Read>(read));
}

}  // namespace StandardAssets

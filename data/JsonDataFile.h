// A small JSON file of our own in the data folder (the preferences, the levels won): read and
// written as the save file is (DataFile), and kept aside with a warning when it cannot be used.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/DataFile.h"
#include "data/JsonReader.h"

namespace StandardAssets {

struct JsonDataFile {
    /// How messages name it: "preferences file".
    std::string_view kind;
    /// How a warning ends, saying what the game does instead: ", playing with the default preferences".
    std::string_view instead;
    /// How a failed save begins: "SA: could not save the preferences".
    std::string_view saveFailure;
    std::uintmax_t maxBytes = 64 * 1024;

    template <class T>
    using Parser = std::optional<T> (*)(JsonReader&, std::span<const std::uint8_t>);

    /// Nothing and no warning without a file. A file that `parse` refuses (or that is not a file at
    /// all) gives nothing and a warning naming the file and the field, and is kept aside
    /// (DataFile::KeepAside), so the next Save cannot overwrite it. Temporary files a killed Save
    /// left are removed first.
    template <class T>
    std::optional<T> Load(const std::filesystem::path& path, Parser<T> parse, std::string* warning) const {
        DataFile::RemoveLeftovers(path);
        DataFile::ReadResult file = DataFile::Read(path, maxBytes, kind);
        if (file.target.empty()) {
            *warning = "SA: " + std::string(kind) + " " + file.error + "; " + DataFile::KeepAside(path) +
                       std::string(instead);
            return std::nullopt;
        }
        if (!file.exists)
            return std::nullopt;
        JsonReader r(std::string(kind) + " " + DataFile::Describe(path, file.target));
        std::optional<T> data;
        if (!file.error.empty()) {
            r.Fail("", file.error);
        } else {
            data = parse(r, file.bytes);
        }
        if (!data)
            *warning = "SA: " + r.error() + "; " + DataFile::KeepAside(path) + std::string(instead);
        return data;
    }

    /// Writes `text` whole (DataFile::Write), through a link only when its target is a file that
    /// `parse` accepts. Empty on success, else a line beginning with `saveFailure`.
    template <class T>
    std::string Save(const std::filesystem::path& path, const std::string& text, Parser<T> parse) const {
        DataFile::WriteOptions options;
        options.maxBytes = maxBytes;
        options.holdsValidFile = [parse, kind = std::string(kind)](std::span<const std::uint8_t> bytes) {
            JsonReader r(kind);
            return parse(r, bytes).has_value();
        };
        std::string error = DataFile::Write(
            path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), options);
        return error.empty() ? error : std::string(saveFailure) + error;
    }
};

}  // namespace StandardAssets

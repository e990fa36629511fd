// Loading, saving and applying the player's preferences.
#include "framework/Preferences.h"

#include <optional>
#include <span>

#include "data/DataFile.h"
#include "data/JsonReader.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Haptics.h"
#include "engine/device/PersistentStorage.h"

namespace StandardAssets {

namespace {

// Holds the preferences in force and moves them between memory, the JSON file and the engine. The
// kFields table ties each name to its member and drives encoding, parsing and changes by name, so
// these agree on the names. Loading and SetByName both end in Set, which stores the values,
// applies them, saves if asked and then tells the listeners. Current returns a reference to this
// one shared value, so callers see later changes through it.
PreferencesData current;

// Created on first use, so it is ready even for a caller that runs during static initialization.
engine::Event<>& Listeners() {
    static engine::Event<> listeners;
    return listeners;
}

struct Field {
    std::string_view name;
    // A pointer to member lets one loop read or write the matching bool of whichever
    // PreferencesData it is given.
    bool PreferencesData::*member;
};

// The row order is also the order of the keys in the file and of Names. A new preference needs a
// row here to be saved, loaded or set by name.
const Field kFields[] = {
    {"sound", &PreferencesData::sound},
    {"music", &PreferencesData::music},
    {"haptics", &PreferencesData::haptics},
    {"colorBlindMode", &PreferencesData::colorBlindMode},
};

// Only sound and haptics act on the engine here; music and colour-blind mode take effect through
// code that reads Current or listens for changes.
void Apply(const PreferencesData& data) {
    engine::AudioListener::SetVolume(data.sound ? 1.0f : 0.0f);
    engine::Haptics::SetEnabled(data.haptics);
}

}  // namespace

const PreferencesData& Preferences::Current() {
    return current;
}

const std::vector<std::string_view>& Preferences::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Field& f : kFields) out.push_back(f.name);
        return out;
    }();
    return names;
}

bool Preferences::IsName(std::string_view name) {
    for (const Field& f : kFields) {
        if (f.name == name)
            return true;
    }
    return false;
}

std::string Preferences::Encode(const PreferencesData& data) {
    // The ordered type keeps the keys in table order, where the plain JSON type would sort them.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const Field& f : kFields) doc[std::string(f.name)] = data.*f.member;
    return doc.dump(2) + "\n";
}

namespace {

/// The preferences in `bytes`, or nothing with the reason in `r`.
std::optional<PreferencesData> Parse(JsonReader& r, std::span<const std::uint8_t> bytes) {
    // Starts from the defaults and stops at the first bad field. The failure check below then
    // drops the whole result, so a half-read file is never used.
    PreferencesData data;
    if (auto doc =
            r.ParseDocument(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        doc && r.ExpectObject(*doc, "")) {
        for (const Field& f : kFields) {
            if (!r.BoolField(*doc, "", f.name, data.*f.member))
                break;
        }
    }
    if (r.failed())
        return std::nullopt;
    return data;
}

}  // namespace

Preferences::LoadResult Preferences::Load(const std::filesystem::path& path) {
    LoadResult result;
    DataFile::RemoveLeftovers(path);
    DataFile::ReadResult file = DataFile::Read(path, kMaxFileBytes, "preferences file");
    // With no target there is nothing to read, so the defaults are returned with a warning. This
    // comes before the check for a missing file, which is no error and gives no warning.
    if (file.target.empty()) {
        result.warning = "SA: preferences file " + file.error + "; " + DataFile::KeepAside(path) +
                         ", playing with the default preferences";
        return result;
    }
    if (!file.exists)
        return result;
    JsonReader r("preferences file " + DataFile::Describe(path, file.target));
    std::optional<PreferencesData> data;
    if (!file.error.empty()) {
        // A read error goes through the reader as a parse error does, so both leave data empty and
        // share the warning below.
        r.Fail("", file.error);
    } else {
        data = Parse(r, file.bytes);
    }
    if (!data) {
        result.warning =
            "SA: " + r.error() + "; " + DataFile::KeepAside(path) + ", playing with the default preferences";
        return result;
    }
    result.data = *data;
    return result;
}

std::string Preferences::Save(const std::filesystem::path& path, const PreferencesData& data) {
    const std::string text = Encode(data);
    DataFile::WriteOptions options;
    options.maxBytes = kMaxFileBytes;
    // Uses the same parser as Load, so a file counts as valid preferences here exactly when Load
    // could parse it.
    options.holdsValidFile = [](std::span<const std::uint8_t> bytes) {
        JsonReader r("preferences file");
        return Parse(r, bytes).has_value();
    };
    std::string error = DataFile::Write(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), options);
    return error.empty() ? error : "SA: could not save the preferences" + error;
}

std::filesystem::path Preferences::Path() {
    return engine::Application::persistentDataPath() / std::string(kFileName);
}

void Preferences::LoadFromDataFolder() {
    LoadResult result = Load(Path());
    if (!result.warning.empty()) {
        engine::Log::Warning(result.warning);
        engine::PersistentStorage::Flush();  // a damaged file may have been set aside
    }
    // Not saved: the values have just come from the file, or are defaults that should not be
    // written merely because loading failed.
    Set(result.data, false);
}

// The value is stored and applied before the listeners run, so a listener that reads Current sees
// the new state. A failed save is only logged: the change stays in force for this run and the
// listeners are still called.
void Preferences::Set(const PreferencesData& data, bool save) {
    current = data;
    Apply(current);
    if (save) {
        std::string error = Save(Path(), current);
        if (error.empty()) {
            engine::PersistentStorage::Flush();
        } else {
            engine::Log::Warning(error);
        }
    }
    Listeners().Invoke();
}

bool Preferences::SetByName(std::string_view name, std::string_view value, std::string* error, bool save) {
    for (const Field& f : kFields) {
        if (f.name != name)
            continue;
        // Only these two exact spellings pass; "True" or "1" is refused before anything changes.
        if (value != "true" && value != "false") {
            if (error != nullptr)
                *error = std::string(name) + " takes true or false, not \"" + std::string(value) + "\"";
            return false;
        }
        // Works on a copy with one member changed, so setting music to "false" leaves the other
        // three as they were. Setting the value already in force still saves and notifies.
        PreferencesData data = current;
        data.*f.member = value == "true";
        Set(data, save);
        return true;
    }
    if (error != nullptr)
        *error = "unknown preference \"" + std::string(name) + "\"";
    return false;
}

std::uint64_t Preferences::AddListener(std::function<void()> listener) {
    return Listeners().Add(std::move(listener));
}

void Preferences::RemoveListener(std::uint64_t id) {
    Listeners().Remove(id);
}

// Initializing this constant is what registers the reset; its value is not used.
[[maybe_unused]] const bool kResetsWithWorld = engine::World::ResetsWith(&Preferences::ResetForTests);

void Preferences::ResetForTests() {
    // Listeners are dropped first and Set is bypassed, so nobody is notified and no file is
    // written.
    Listeners().Clear();
    current = {};
    Apply(current);
}

}  // namespace StandardAssets

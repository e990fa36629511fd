// The save file on disk: loading at start with damage kept aside and recovered from, and saving
// one generation at a time with its backup and checksum file.
#include "data/SaveFile.h"

#include "data/SaveSum.h"

namespace StandardAssets {

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

fs::path SumPath(const fs::path& path) {
    return WithSuffix(path, SaveSum::kSuffix);
}
fs::path BackupPath(const fs::path& path) {
    return WithSuffix(path, SaveSum::kBackupSuffix);
}

/// Bytes that decode to a record with nothing to mend: a file fit to play and to keep.
bool IsSoundSave(std::span<const std::uint8_t> bytes) {
    const SaveFile::DecodeResult decoded = SaveFile::Decode(bytes);
    return decoded.data && decoded.warnings.empty();
}

DataFile::WriteOptions SaveWriteOptions() {
    DataFile::WriteOptions options;
    options.holdsValidFile = IsSoundSave;
    options.maxBytes = SaveFile::kMaxFileBytes;
    return options;
}

/// The checksum file, or nothing with `*problem` set when one exists but cannot be used.
std::optional<SaveSum> ReadSum(const fs::path& path, std::string* problem) {
    const fs::path sumPath = SumPath(path);
    DataFile::ReadResult file = DataFile::Read(sumPath, SaveSum::kMaxFileBytes, "checksum file");
    if (file.target.empty() || file.exists) {
        if (file.error.empty()) {
            if (std::optional<SaveSum> sum = SaveSum::Decode(file.bytes, path.filename().string()))
                return sum;
            file.error = "not a checksum file";
        }
        *problem = "SA: checksum file " + DataFile::Describe(sumPath, file.target) + " cannot be used (" +
                   file.error + "); " + path.filename().string() + " is read without it";
    }
    return std::nullopt;
}

/// The backup's record when its bytes are what the checksum file says and decode soundly;
/// otherwise nothing and `*why` says what is wrong with it.
std::optional<SaveData> ReadBackup(const fs::path& path, const SaveSum& sum, std::string* why) {
    const fs::path bakPath = BackupPath(path);
    DataFile::ReadResult file = DataFile::Read(bakPath, SaveFile::kMaxFileBytes, "save file");
    const std::string name = bakPath.filename().string();
    if (!file.exists) {
        *why = "there is no " + name + " to go back to";
    } else if (!file.error.empty()) {
        *why = name + ": " + file.error;
    } else if (!sum.Accepts(SaveSum::Of(file.bytes))) {
        *why = name + " does not match its checksum either";
    } else if (SaveFile::DecodeResult decoded = SaveFile::Decode(file.bytes);
               decoded.data && decoded.warnings.empty()) {
        return decoded.data;
    } else {
        *why = name + " cannot be decoded";
    }
    return std::nullopt;
}

/// One generation: the save file as it stands becomes the backup when it is sound, then the
/// checksum file names the new bytes and that backup, then the new bytes replace the save file.
/// Each step is a whole-file write, so a kill between any two leaves files that Accepts: the
/// backup and the save file are each the old or the new one the checksum file names.
std::string Store(const fs::path& path, std::span<const std::uint8_t> bytes,
                  const DataFile::WriteOptions& saveOptions) {
    // The player saves the save file: the sentence names it, then the step's own file.
    auto failed = [&](const char* role, const fs::path& file, const std::string& error) {
        const std::size_t colon = error.rfind(": ");
        return " to " + path.string() + " (" + role + " " + file.string() +
               "): " + (colon == std::string::npos ? error : error.substr(colon + 2));
    };
    std::string sumProblem;
    const std::optional<SaveSum> sum = ReadSum(path, &sumProblem);
    SaveSum next;
    next.current = SaveSum::Of(bytes);
    if (sum)
        next.backup = sum->backup;
    if (!saveOptions.keepAside) {
        const DataFile::ReadResult now = DataFile::Read(path, SaveFile::kMaxFileBytes, "save file");
        if (now.exists && now.error.empty() &&
            (sum ? sum->Accepts(SaveSum::Of(now.bytes)) : IsSoundSave(now.bytes))) {
            std::string error = DataFile::Write(BackupPath(path), now.bytes, SaveWriteOptions());
            if (!error.empty())
                return failed("its backup", BackupPath(path), error);
            next.backup = SaveSum::Of(now.bytes);
        }
    }
    const std::string text = next.Encode(path.filename().string());
    DataFile::WriteOptions sumOptions;
    sumOptions.maxBytes = SaveSum::kMaxFileBytes;
    const std::string saveName = path.filename().string();
    sumOptions.holdsValidFile = [saveName](std::span<const std::uint8_t> b) {
        return SaveSum::Decode(b, saveName).has_value();
    };
    std::string error = DataFile::Write(
        SumPath(path), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        sumOptions);
    if (!error.empty())
        return failed("its checksum file", SumPath(path), error);
    DataFile::WriteOptions options = saveOptions;
    options.holdsValidFile = IsSoundSave;
    options.maxBytes = SaveFile::kMaxFileBytes;
    return DataFile::Write(path, bytes, options);
}

}  // namespace

SaveFile::LoadResult SaveFile::LoadSaveData(const fs::path& path, bool loadSaveData) {
    if (!loadSaveData) {
        return {};
    }
    for (const fs::path& file : {path, SumPath(path), BackupPath(path)}) DataFile::RemoveLeftovers(file);
    DataFile::ReadResult file = DataFile::Read(path, kMaxFileBytes, "save file");
    if (file.target.empty()) {
        return {
            SaveData{},
            {"SA: save file " + file.error + "; " + DataFile::KeepAside(path) + ", starting a new record"}};
    }
    if (!file.exists) {
        return {};
    }
    LoadResult loaded;
    std::string sumProblem;
    const std::optional<SaveSum> sum = ReadSum(path, &sumProblem);
    if (!sumProblem.empty())
        loaded.warnings.push_back(sumProblem);
    const std::string name = DataFile::Describe(path, file.target);
    const std::string prefix = "SA: save file " + name;

    DecodeResult decoded;
    if (file.error.empty())
        decoded = Decode(file.bytes);
    const bool checksumFails = sum && (!file.error.empty() || !sum->Accepts(SaveSum::Of(file.bytes)));
    if (!checksumFails && decoded.data && decoded.warnings.empty()) {
        loaded.data = *decoded.data;
        return loaded;
    }

    // Damaged. The file as found is always kept aside, under its own number, before anything takes
    // its place; a record good enough to play is written in its place at once.
    auto replaceWith = [&](const SaveData& record, const std::string& playing) {
        std::string kept;
        DataFile::WriteOptions options;
        options.keepAside = true;
        options.keptAs = &kept;
        const std::string error = Store(path, Encode(record), options);
        if (!error.empty())
            loaded.warnings.push_back("SA: could not save " + playing + error);
        loaded.data = record;
        return kept.empty() ? "left where it is" : kept;
    };

    if (checksumFails) {
        const std::string mismatch =
            file.error.empty() ? "does not match its checksum in " + SumPath(path).filename().string()
                               : "cannot be read (" + file.error + ")";
        std::string why;
        if (std::optional<SaveData> backup = ReadBackup(path, *sum, &why)) {
            loaded.data = *backup;
            const std::string kept = replaceWith(*backup, "the earlier save");
            loaded.warnings.push_back(prefix + " " + mismatch + "; " + kept +
                                      ", playing with the earlier save from " +
                                      BackupPath(path).filename().string());
            return loaded;
        }
        if (decoded.data) {
            for (std::string& warning : decoded.warnings) loaded.warnings.push_back(prefix + ": " + warning);
            const std::string kept = replaceWith(*decoded.data, "what it holds");
            loaded.warnings.push_back(prefix + " " + mismatch + " and " + why + "; " + kept +
                                      ", playing with what it holds");
            return loaded;
        }
    } else if (decoded.data) {
        for (std::string& warning : decoded.warnings) loaded.warnings.push_back(prefix + ": " + warning);
        const std::string kept = replaceWith(*decoded.data, "the repaired record");
        loaded.warnings.push_back(prefix + " was repaired; the file as found is " + kept);
        return loaded;
    }
    const std::string reason = file.error.empty() ? decoded.error : file.error;
    loaded.warnings.push_back(prefix + " could not be read (" + reason + "); " + DataFile::KeepAside(path) +
                              ", starting a new record");
    return loaded;
}

std::string SaveFile::Save(const fs::path& path, const SaveData& data, bool loadSaveData) {
    return Save(path, data, loadSaveData, WriteOptions{});
}

std::string SaveFile::Save(const fs::path& path, const SaveData& data, bool loadSaveData,
                           const WriteOptions& options) {
    if (!loadSaveData) {
        return {};
    }
    const std::vector<std::uint8_t> bytes = Encode(data);
    std::string error = Store(path, bytes, options);
    return error.empty() ? error : "SA: could not save" + error;
}

}  // namespace StandardAssets

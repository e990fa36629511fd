// The item catalog: every item template of the game, read from ItemDatas.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ItemData.h"

/// JSON form: {"AllItems": [{"name": "Apple", "color": "RED", "matIndex": 0, "matIndex2": 1}, ...]};
/// `name` and `color` are required, the material slots default to 0. Levels hold pointers into
/// `AllItems`: moving the catalog keeps them valid, copying or changing the list does not.
class ItemDatas {
public:
    struct LoadResult;

    std::vector<ItemData> AllItems;

    /// The catalog asset loaded by resource name ("ItemDatas"), kept for the rest of the process so
    /// that levels may point into it; nullptr when the file is missing or cannot be read, with the
    /// loader's message in `*error` when given.
    static const ItemDatas* Load(std::string_view resourceName, std::string* error = nullptr);

    /// The template called `name`, or nullptr.
    const ItemData* Find(std::string_view name) const;

    /// Errors name the file as `path` spells it and the field, e.g.
    /// `assets/ItemDatas.json: AllItems[3].color: unknown colour "REDD"`.
    static LoadResult LoadFromFile(const std::filesystem::path& path);
    /// The same from text; `fileLabel` names the file in messages.
    static LoadResult Parse(std::string_view text, std::string_view fileLabel);
};

struct ItemDatas::LoadResult {
    std::optional<ItemDatas> catalog;
    /// Empty on success.
    std::string error;
};

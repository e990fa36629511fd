// Reading the item catalog from JSON and finding templates by name.
#include "data/ItemDatas.h"

#include <map>
#include <memory>
#include <set>

#include "data/JsonReader.h"
#include "engine/core/Resources.h"

namespace {

using StandardAssets::FieldPath;
using StandardAssets::JsonReader;
using Json = JsonReader::Json;

// Reads the item catalog from JSON, keeps catalogs loaded by resource name and looks templates up.
// ReadCatalog is the callback both LoadFromFile and Parse pass to the JSON helpers, so a file and
// a text obey the same rules; it returns nothing and reports failure through the reader. Load adds
// a process-wide cache on top of LoadFromFile.
void ReadCatalog(JsonReader& reader, const Json& root, ItemDatas& catalog) {
    if (!reader.ExpectObject(root, "") || !reader.RejectUnknownKeys(root, "", {"AllItems"})) {
        return;
    }
    const Json* items = JsonReader::Find(root, "AllItems");
    if (items == nullptr || !reader.ExpectArray(*items, "AllItems")) {
        return;
    }
    std::set<std::string, std::less<>> names;
    const FieldPath allItems = "AllItems";
    // The failed() test ends the loop after an entry whose colour or slot could not be read, as
    // those results are not checked where they are read.
    for (std::size_t i = 0; i < items->size() && !reader.failed(); ++i) {
        const FieldPath path = allItems.Index(i);
        const Json& entry = (*items)[i];
        if (!reader.ExpectObject(entry, path) ||
            !reader.RejectUnknownKeys(entry, path, {"name", "color", "matIndex", "matIndex2"})) {
            return;
        }
        ItemData item;
        const Json* name = JsonReader::Find(entry, "name");
        const Json* color = JsonReader::Find(entry, "color");
        if (name == nullptr) {
            reader.Fail(path.Key("name"), "missing");
            return;
        }
        if (!reader.ReadString(*name, path.Key("name"), item.name)) {
            return;
        }
        if (item.name.empty()) {
            reader.Fail(path.Key("name"), "empty");
            return;
        }
        // insert reports false for a name already seen. Names must be unique because Find returns
        // the first match, so a second template of that name could not be reached.
        if (!names.insert(item.name).second) {
            reader.Fail(path.Key("name"), "duplicate item name \"" + item.name + "\"");
            return;
        }
        if (color == nullptr) {
            reader.Fail(path.Key("color"), "missing");
            return;
        }
        // A bad value here does not return at once: the item is still added, then the loop
        // condition stops before the next entry.
        reader.ReadEnum(*color, path.Key("color"), item.color, &ParseColors, "colour");
        reader.Int32Field(entry, path, "matIndex", item.matIndex);
        reader.Int32Field(entry, path, "matIndex2", item.matIndex2);
        catalog.AllItems.push_back(std::move(item));
    }
}

}  // namespace

const ItemDatas* ItemDatas::Load(std::string_view resourceName, std::string* error) {
    // Entries are neither removed nor replaced, so the returned pointers stay valid until the
    // process ends.
    static std::map<std::filesystem::path, std::unique_ptr<ItemDatas>> loaded;
    const std::filesystem::path path = engine::Resources::PathOf(resourceName);
    if (auto it = loaded.find(path); it != loaded.end()) {
        return it->second.get();
    }
    LoadResult result = LoadFromFile(path);
    if (!result.catalog) {
        if (error != nullptr) {
            *error = result.error;
        }
        return nullptr;
    }
    // The slot is created only after a successful read. Made earlier, it would hold null after a
    // failure and later calls would return that; as it is, they try the file again.
    auto& slot = loaded[path];
    slot = std::make_unique<ItemDatas>(std::move(*result.catalog));
    return slot.get();
}

// Compares names exactly, front to back, so the cost grows with the catalog.
const ItemData* ItemDatas::Find(std::string_view name) const {
    for (const ItemData& item : AllItems) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

ItemDatas::LoadResult ItemDatas::LoadFromFile(const std::filesystem::path& path) {
    StandardAssets::JsonAsset<ItemDatas> read = StandardAssets::LoadJsonAsset<ItemDatas>(path, &ReadCatalog);
    return {std::move(read.value), std::move(read.error)};
}

ItemDatas::LoadResult ItemDatas::Parse(std::string_view text, std::string_view fileLabel) {
    StandardAssets::JsonAsset<ItemDatas> read =
        StandardAssets::ParseJsonAsset<ItemDatas>(text, fileLabel, &ReadCatalog);
    return {std::move(read.value), std::move(read.error)};
}

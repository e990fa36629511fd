// Catalog lookups and the layout formulas.
#include "board/SettingsScript.h"

#include "board/ColorSymbol.h"
#include "board/LevelSpawnManager.h"
#include "framework/Preferences.h"
#include "framework/SA.h"
#include "rules/BoardLayout.h"

using StandardAssets::SA;

// Serves the board's tuning, prefabs, colours and features through static lookups on one shared
// instance. Apply fills that instance from the game settings, and the layout functions combine its
// values with the save record and the current level's stage widths. Colour lookups all go through
// Find and fall back to a null material, a plain colour or an empty list, whereas the layout
// functions need the instance to exist.
engine::SingletonRef<SettingsScript> SettingsScript::instance;

namespace {
// The lookups return references, so the empty answer has to outlive the call; one static list
// serves them all.
const std::vector<engine::MaterialPtr>& NoMaterials() {
    static const std::vector<engine::MaterialPtr> none;
    return none;
}
}  // namespace

// Answers 1 when no level is loaded or the stage does not exist, which keeps the layout formulas
// usable with a single column.
int SettingsScript::StageWidth(int stageIndex, bool top) {
    const LevelScript* level = LevelSpawnManager::currentLevel;
    if (level == nullptr || stageIndex < 0 || stageIndex >= static_cast<int>(level->stages.size()))
        return 1;
    const auto& stage = level->stages[static_cast<std::size_t>(stageIndex)];
    return top ? stage.topWidth : stage.bottomWidth;
}

void SettingsScript::Awake() {
    instance = this;
}

void SettingsScript::Start() {
    ChangeOutlineColors();
    // Colour-blind mode switched during play shows or hides every mark at once.
    preferencesListener_ = StandardAssets::Preferences::AddListener([] { ColorSymbol::RefreshAll(); });
}

void SettingsScript::OnDestroy() {
    StandardAssets::Preferences::RemoveListener(preferencesListener_);
    if (instance == this)
        instance = nullptr;
}

void SettingsScript::Apply(const GameSettings& s) {
    // Assigns only the tuning base; the prefabs, colours and features are copied one by one below.
    static_cast<BoardTuning&>(*this) = s;
    pref_clickableObject = {s.pref_clickableObject};
    pref_shelfObject = {s.pref_shelfObject};
    pref_slotObject = {s.pref_slotObject};
    pref_gridObject = {s.pref_gridObject};
    pref_gridCanvas = {s.pref_gridCanvas};
    colorDatas = s.colorDatas;
    features = s.features;
}

engine::Vector3 SettingsScript::GetSlotPos(int index) {
    return BoardLayout::SlotPos(*instance, SA::SaveData.slotCount, index);
}

engine::Vector3 SettingsScript::GetBottomPos(engine::Vector2 coor, int stageIndex) {
    return BoardLayout::BottomPos(*instance, coor, stageIndex, StageWidth(stageIndex, false));
}

// Centres the columns on the stage's x. With width 4, a gap of 1 and stage 0, columns 0 to 3 stand
// at -1.5, -0.5, 0.5 and 1.5; on stage 1 column 0 stands at 13.5.
engine::Vector3 SettingsScript::GetTopPos(engine::Vector2 coor, int stageIndex) {
    float w = static_cast<float>(StageWidth(stageIndex, true));
    float x =
        static_cast<float>(stageIndex) * 15.0f + (coor.x - w * 0.5f + 0.5f) * instance->topHorizontalGap;
    return {x, coor.y * GetTopGap(), 0};
}

// The same computation as in LevelSpawnManager::Rules, so shelves stand at the spacing the rules
// core works with.
float SettingsScript::GetTopGap() {
    return instance->TopVerticalGap(SA::SaveData.shelfSize);
}

engine::Vector3 SettingsScript::GetTopPosition() {
    switch (SA::SaveData.shelfSize) {
        case 2:
            return instance->topPosition035;
        case 1:
            return instance->topPosition040;
        default:
            return instance->topPosition045;
    }
}

// The first entry wins if a colour is listed twice. The pointer leads into `colorDatas`, so it
// must not be kept across an Apply.
const ColorData* SettingsScript::Find(Colors c) {
    if (instance == nullptr)
        return nullptr;
    for (const ColorData& d : instance->colorDatas) {
        if (d.color == c)
            return &d;
    }
    return nullptr;
}

engine::MaterialPtr SettingsScript::GetStickmanMaterial(Colors c) {
    const ColorData* d = Find(c);
    return d != nullptr ? d->stickmanMat : nullptr;
}

engine::MaterialPtr SettingsScript::GetStickmanDarkMaterial(Colors c) {
    const ColorData* d = Find(c);
    return d != nullptr ? d->stickmanDarkMat : nullptr;
}

engine::Color SettingsScript::GetStickmanOutlineColor(Colors c) {
    const ColorData* d = Find(c);
    return d != nullptr ? d->stickmanOutline : engine::Color::black();
}

engine::Color SettingsScript::GetVFXColor(Colors c) {
    const ColorData* d = Find(c);
    return d != nullptr ? d->vfxColor : engine::Color::white();
}

const std::vector<engine::MaterialPtr>& SettingsScript::GetCartMaterials(Colors c) {
    const ColorData* d = Find(c);
    return d != nullptr ? d->cartMaterials : NoMaterials();
}

// An empty list tells ItemScript to leave the item's materials as they are.
const std::vector<engine::MaterialPtr>& SettingsScript::GetItemMaterials(Colors c) {
    const ColorData* d = Find(c);
    return d != nullptr ? d->itemMaterials : NoMaterials();
}

const std::vector<engine::MaterialPtr>& SettingsScript::GetItemDarkMaterials(Colors c) {
    const ColorData* d = Find(c);
    return d != nullptr ? d->itemDarkMaterials : NoMaterials();
}

// Finds the first feature whose unlock level is not below the player's, or with `old` the one
// before it; this relies on the list rising by unlock level. With unlocks at 5, 10 and 20, level 7
// gives 10, or 5 with `old`; level 5 still gives 5. Below the first unlock `old` gives null, and
// past the last one both forms do.
const FeatureData* SettingsScript::GetFeatureData(bool old) {
    if (instance == nullptr)
        return nullptr;
    const auto& list = instance->features;
    int level = SA::GetLevel();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].unlockLevel >= level) {
            if (!old)
                return &list[i];
            return i == 0 ? nullptr : &list[i - 1];
        }
    }
    return nullptr;
}

// Overwrites the stored colours, so later outline lookups return black without checking the
// switch. Apply replaces `colorDatas`, so this has to run after it.
void SettingsScript::ChangeOutlineColors() {
    if (!SA::SaveData.blackThinOutlineForEverything)
        return;
    for (ColorData& d : colorDatas) d.stickmanOutline = engine::Color(0, 0, 0, 1);
}

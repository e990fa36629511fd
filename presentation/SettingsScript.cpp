// Catalog lookups and the layout formulas.
#include "presentation/SettingsScript.h"

#include "framework/Preferences.h"
#include "framework/SA.h"
#include "presentation/ColorSymbol.h"
#include "level/LevelSpawnManager.h"

using StandardAssets::SA;

// Holds the tuning values and per-colour art in one component and answers static lookups and
// layout questions from them. Apply fills the fields from a GameSettings, Awake publishes the
// object through instance, and Start adjusts outline colours and begins listening for preference
// changes. The layout getters turn grid coordinates into positions and read instance without a
// check, so they need a live object, while the colour and feature lookups fall back when there is
// none. Slot count and shelf size come from the save data, stage widths from the current level.
engine::SingletonRef<SettingsScript> SettingsScript::instance;

namespace {
// One shared empty list that lives for the whole run, so the list getters can return a reference
// even when a colour has no entry.
const std::vector<engine::MaterialPtr>& NoMaterials() {
    static const std::vector<engine::MaterialPtr> none;
    return none;
}

// Width of a stage's top or bottom field in the current level; 1 when there is no level yet.
int StageWidth(int stageIndex, bool top) {
    const LevelScript* level = LevelSpawnManager::currentLevel;
    // With a width of 1 the centring term in the position formulas is zero, so column 0 lands on
    // the stage's centre line.
    if (level == nullptr || stageIndex < 0 || stageIndex >= static_cast<int>(level->stages.size())) return 1;
    const auto& stage = level->stages[static_cast<std::size_t>(stageIndex)];
    return top ? stage.topWidth : stage.bottomWidth;
}
}  // namespace

void SettingsScript::Awake() { instance = this; }

void SettingsScript::Start() {
    ChangeOutlineColors();
    // Colour-blind mode switched during play shows or hides every mark at once.
    preferencesListener_ = StandardAssets::Preferences::AddListener([] { ColorSymbol::RefreshAll(); });
}

void SettingsScript::OnDestroy() {
    StandardAssets::Preferences::RemoveListener(preferencesListener_);
    // A newer object may already have taken over instance in its Awake; only the current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

// Replacing colorDatas invalidates pointers from Find and list references handed out earlier. It
// also brings back the outline colours of `s`, so a call after Start undoes ChangeOutlineColors.
void SettingsScript::Apply(const GameSettings& s) {
    moveSpeed = s.moveSpeed;
    shelfSpeed = s.shelfSpeed;
    rotationSpeed = s.rotationSpeed;
    itemMoveDuration = s.itemMoveDuration;
    itemMoveSpeed = s.itemMoveSpeed;
    itemDelay = s.itemDelay;
    shelfDelay = s.shelfDelay;
    objectDoneDelay = s.objectDoneDelay;
    slotCost = s.slotCost;
    slotGap = s.slotGap;
    slotStartPos_Z = s.slotStartPos_Z;
    topHorizontalGap = s.topHorizontalGap;
    topVerticalGap045 = s.topVerticalGap045;
    topVerticalGap040 = s.topVerticalGap040;
    topVerticalGap035 = s.topVerticalGap035;
    topPosition045 = s.topPosition045;
    topPosition040 = s.topPosition040;
    topPosition035 = s.topPosition035;
    topRotation = s.topRotation;
    bottomHorizontalGap = s.bottomHorizontalGap;
    bottomVerticalGap = s.bottomVerticalGap;
    bottomStartPos_Z = s.bottomStartPos_Z;
    pref_clickableObject = {s.pref_clickableObject};
    pref_shelfObject = {s.pref_shelfObject};
    pref_slotObject = {s.pref_slotObject};
    pref_gridObject = {s.pref_gridObject};
    pref_gridCanvas = {s.pref_gridCanvas};
    colorDatas = s.colorDatas;
    features = s.features;
}

engine::Vector3 SettingsScript::GetSlotPos(int index) {
    int n = SA::SaveData.slotCount;
    int half = n / 2;
    // Centres the row on x = 0. Five slots give steps -2 to 2; four give -1.5, -0.5, 0.5 and 1.5,
    // the half step making up for the missing middle slot.
    float offset = n % 2 == 0 ? 0.5f : 0.0f;
    return {(offset + static_cast<float>(index - half)) * instance->slotGap, 0, instance->slotStartPos_Z};
}

engine::Vector3 SettingsScript::GetBottomPos(engine::Vector2 coor, int stageIndex) {
    float w = static_cast<float>(StageWidth(stageIndex, false));
    // Stages stand 15 units apart, each centred on its own x. With w = 3, columns 0, 1 and 2 sit
    // at -1, 0 and 1 gaps.
    float x = static_cast<float>(stageIndex) * 15.0f + (coor.x - w * 0.5f + 0.5f) * instance->bottomHorizontalGap;
    // Rows run towards lower z. The extra 0.5 is added once, not per row, so it sets the front row
    // apart: row 1 is one gap plus 0.5 behind it, row 2 two gaps plus 0.5.
    float z = instance->bottomStartPos_Z - coor.y * instance->bottomVerticalGap - (coor.y > 0 ? 0.5f : 0.0f);
    return {x, 0, z};
}

engine::Vector3 SettingsScript::GetTopPos(engine::Vector2 coor, int stageIndex) {
    float w = static_cast<float>(StageWidth(stageIndex, true));
    float x = static_cast<float>(stageIndex) * 15.0f + (coor.x - w * 0.5f + 0.5f) * instance->topHorizontalGap;
    return {x, coor.y * GetTopGap(), 0};
}

float SettingsScript::GetTopGap() {
    switch (SA::SaveData.shelfSize) {
        case 2:
            return instance->topVerticalGap035;
        case 1:
            return instance->topVerticalGap040;
        default:
            return instance->topVerticalGap045;
    }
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

// The first entry of a colour wins. The result points into colorDatas, so use it at once rather
// than keep it.
const ColorData* SettingsScript::Find(Colors c) {
    if (instance == nullptr) return nullptr;
    for (const ColorData& d : instance->colorDatas) {
        if (d.color == c) return &d;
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

const std::vector<engine::MaterialPtr>& SettingsScript::GetItemMaterials(Colors c) {
    const ColorData* d = Find(c);
    return d != nullptr ? d->itemMaterials : NoMaterials();
}

const std::vector<engine::MaterialPtr>& SettingsScript::GetItemDarkMaterials(Colors c) {
    const ColorData* d = Find(c);
    return d != nullptr ? d->itemDarkMaterials : NoMaterials();
}

const FeatureData* SettingsScript::GetFeatureData(bool old) {
    if (instance == nullptr) return nullptr;
    const auto& list = instance->features;
    int level = SA::GetLevel();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Relies on features being sorted by rising unlockLevel. With unlocks at 3, 8 and 15,
        // level 5 gives the entry for 8, or the one for 3 when `old` is set; level 8 still gives
        // 8, because the comparison includes equality.
        if (list[i].unlockLevel >= level) {
            if (!old) return &list[i];
            return i == 0 ? nullptr : &list[i - 1];
        }
    }
    return nullptr;
}

void SettingsScript::ChangeOutlineColors() {
    if (!SA::SaveData.blackThinOutlineForEverything) return;
    // Overwrites the loaded colours in place; they are not kept, so only another Apply can restore
    // them.
    for (ColorData& d : colorDatas) d.stickmanOutline = engine::Color(0, 0, 0, 1);
}

// The settings catalog of the game scene: tuning values, the looks of each colour, the templates
// and the layout formulas of slots, stickman cells and shelf cells.
#pragma once

#include <cstdint>
#include <vector>

#include "data/BoardTuning.h"
#include "data/GameSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "engine/math/Vector2.h"

/// The tuning values are its base, taken whole from the catalog.
class SettingsScript : public engine::Component, public BoardTuning {
public:
    static engine::SingletonRef<SettingsScript> instance;

    engine::TemplateRef pref_clickableObject;
    engine::TemplateRef pref_shelfObject;
    engine::TemplateRef pref_slotObject;
    engine::TemplateRef pref_gridObject;
    /// The canvas that carries the grid cells; copied once per stage.
    engine::TemplateRef pref_gridCanvas;
    std::vector<ColorData> colorDatas;
    std::vector<FeatureData> features;

    /// Copies the authored values (each scene's catalog gets its own copy of the colour looks).
    void Apply(const GameSettings& settings);

    /// Width of a stage's top or bottom field in the current level; 1 when there is no level yet.
    static int StageWidth(int stageIndex, bool top);
    static engine::Vector3 GetSlotPos(int index);
    static engine::Vector3 GetBottomPos(engine::Vector2 coor, int stageIndex);
    static engine::Vector3 GetTopPos(engine::Vector2 coor, int stageIndex);
    static float GetTopGap();
    static engine::Vector3 GetTopPosition();
    static engine::MaterialPtr GetStickmanMaterial(Colors c);
    static engine::MaterialPtr GetStickmanDarkMaterial(Colors c);
    static engine::Color GetStickmanOutlineColor(Colors c);
    static engine::Color GetVFXColor(Colors c);
    static const std::vector<engine::MaterialPtr>& GetCartMaterials(Colors c);
    static const std::vector<engine::MaterialPtr>& GetItemMaterials(Colors c);
    static const std::vector<engine::MaterialPtr>& GetItemDarkMaterials(Colors c);
    /// The next feature to unlock (old = false) or the one passed before it (old = true).
    static const FeatureData* GetFeatureData(bool old);
    void ChangeOutlineColors();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static const ColorData* Find(Colors c);

    std::uint64_t preferencesListener_ = 0;
};

// The authored values of the settings catalog (speeds, delays, gaps, positions, colour looks,
// features, tutorial levels), as read from assets/GameSettings.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "level/Colors.h"

/// The looks of one colour.
struct ColorData {
    Colors color = Colors::NULL_;
    engine::Color stickmanOutline{0, 0, 0, 1};
    engine::Color vfxColor{1, 1, 1, 1};
    engine::MaterialPtr stickmanMat;
    engine::MaterialPtr stickmanDarkMat;
    std::vector<engine::MaterialPtr> cartMaterials;
    std::vector<engine::MaterialPtr> itemMaterials;
    std::vector<engine::MaterialPtr> itemDarkMaterials;
    /// The shape that stands for the colour in colour-blind mode (a ColorSymbols name); empty for
    /// none (the uncoloured look).
    std::string symbol;
};

struct FeatureData {
    std::string featureName;
    std::string icon;
    std::string white;
    std::string green;
    int unlockLevel = 0;
};

/// The looks of obstacles that sit on stickmen and shelves of every colour, so kept apart from
/// all of the colours' looks.
struct ObstacleLooks {
    /// The links of a chained pair of stickmen and the dark rim drawn around them.
    engine::Color chainLink{0.957f, 0.965f, 0.98f, 1};
    engine::Color chainLinkOutline{0.078f, 0.086f, 0.106f, 1};
    /// The cover of a hidden shelf, the bands across it and its question mark.
    engine::Color hiddenShelf{0.44f, 0.455f, 0.47f, 1};
    engine::Color hiddenShelfBand{0.941f, 0.988f, 0.894f, 1};
    engine::Color hiddenShelfMark{1, 1, 1, 1};
};

struct GameSettings {
    float moveSpeed = 9;
    float shelfSpeed = 6;
    float rotationSpeed = 12;
    float itemMoveDuration = 0.3f;
    float itemMoveSpeed = 2.2f;
    float itemDelay = 0.08f;
    float shelfDelay = 0.35f;
    float objectDoneDelay = 0.45f;
    int slotCost = 50;
    float slotGap = 1.6f;
    float slotStartPos_Z = 0;
    float topHorizontalGap = 2.2f;
    float topVerticalGap045 = 1.4f;
    float topVerticalGap040 = 1.25f;
    float topVerticalGap035 = 1.1f;
    engine::Vector3 topPosition045{0, 0, 3};
    engine::Vector3 topPosition040{0, 0, 3};
    engine::Vector3 topPosition035{0, 0, 3};
    engine::Vector3 topRotation{0, 0, 0};
    float bottomHorizontalGap = 1.25f;
    float bottomVerticalGap = 1.25f;
    float bottomStartPos_Z = -2.5f;
    std::string pref_clickableObject = "Stickman";
    std::string pref_shelfObject = "Shelf";
    std::string pref_slotObject = "Slot";
    std::string pref_gridObject = "GridCell";
    std::string pref_gridCanvas = "GridCanvas";
    std::vector<ColorData> colorDatas;
    std::vector<FeatureData> features;
    std::vector<int> tutorialLevels;
    ObstacleLooks obstacleLooks;

    /// Reads the file; on failure, nothing and a message naming the file and the field.
    static std::optional<GameSettings> Load(const std::filesystem::path& file, std::string* error);
    /// Empty when the catalog can be played; otherwise what is missing.
    std::string Validate() const;
};

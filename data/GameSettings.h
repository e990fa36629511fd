// The authored values of the settings catalog (speeds, delays, gaps, positions, colour looks,
// features, tutorial levels), as read from assets/GameSettings.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/BoardTuning.h"
#include "data/Colors.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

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

/// Where the camera of one camera type (the developer panel's list) stands and looks;
/// `orthographicSize` 0 is a perspective camera.
struct CameraPose {
    engine::Vector3 position{0, 27.5f, -22.1f};
    engine::Vector3 rotation{55, 0, 0};
    float orthographicSize = 0;
};

/// The camera's framing: the field-of-view fit's inputs, the pose of each camera type, and how
/// a perspective camera is moved so that the board being played fills the screen below the top
/// bar. Lengths on the screen are interface units (the 720 x 1280 design).
struct CameraSettings {
    /// Horizontal field of view, degrees, at `defaultAspect` (FOVScaler).
    float defaultFOV = 19.1f;
    float defaultAspect = 0.5625f;
    std::vector<CameraPose> types{{{0, 25, -23.65f}, {50, 0, 0}, 0},
                                  {{0, 27.5f, -22.1f}, {55, 0, 0}, 0},
                                  {{0, 23.5f, -22.1f}, {50, 0, 0}, 7},
                                  {{0, 27.5f, -22.1f}, {55, 0, 0}, 6}};
    /// Move a perspective camera (along its own axes, keeping its angle) to fit the board.
    bool fitBoard = true;
    /// Kept clear under the top of the safe area for the level label, coins and settings button.
    float topBar = 160;
    /// Kept clear between the board and the safe area's other edges.
    float margin = 12;
    /// The share of the height the board does not need that goes above it (the rest below), but
    /// at most `maxSpaceAbove`: a board narrower than the screen is tall stands near the top bar.
    float spaceAbove = 0.5f;
    float maxSpaceAbove = 64;
    /// The front row's tap points stand at least this high over the bottom of the safe area,
    /// clear of the lesson cards.
    float frontRowClear = 300;
    /// Rows framed from the front; the rows behind may stand off the screen until they move up.
    int framedShelfRows = 4;
    int framedStickmanRows = 5;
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

/// The tuning values (its base) and everything else the catalog authors.
struct GameSettings : BoardTuning {
    std::string pref_clickableObject = "Stickman";
    std::string pref_shelfObject = "Shelf";
    std::string pref_slotObject = "Slot";
    std::string pref_gridObject = "GridCell";
    std::string pref_gridCanvas = "GridCanvas";
    std::vector<ColorData> colorDatas;
    std::vector<FeatureData> features;
    std::vector<int> tutorialLevels;
    CameraSettings camera;
    ObstacleLooks obstacleLooks;

    /// Reads the file; on failure, nothing and a message naming the file and the field.
    static std::optional<GameSettings> Load(const std::filesystem::path& file, std::string* error);
    /// Empty when the catalog can be played; otherwise what is missing.
    std::string Validate() const;
};

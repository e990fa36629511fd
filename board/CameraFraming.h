// Places the main camera for the chosen camera type and moves a perspective one, keeping its
// angle and field of view, so that the board being played fills the screen below the top bar.
#pragma once

#include <vector>

#include "data/GameSettings.h"
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class CanvasScaler;
class GameObject;
}  // namespace engine

class CameraFraming : public engine::Component {
public:
    CameraSettings settings;
    /// The interface canvas's scaler: turns the top bar and margins into pixels.
    engine::CanvasScaler* uiScaler = nullptr;

    /// Poses the camera for `cameraType`, fits its view to the screen (FOVScaler) and, for a
    /// perspective camera, frames the board; again whenever the screen or its safe area changes.
    void Place(int cameraType);
    /// The screen rectangle (pixels, origin bottom-left) the board is framed into.
    engine::Rect BoardArea() const;
    /// Appends the corners of every mesh drawn under `root` (world space).
    static void AddCorners(engine::GameObject& root, std::vector<engine::Vector3>& out);
    /// Screen pixels per interface unit.
    float BoardScale() const;
    /// Corners of every mesh drawn for the stage being played (shelves and stickmen of the rows
    /// nearest the slots, the rails beside them) and the slot row, in world space.
    static std::vector<engine::Vector3> BoardPoints(int shelfRows, int stickmanRows);

protected:
    void Update() override;

private:
    void Frame(engine::Camera& camera);
    bool placed_ = false;
    int cameraType_ = 1;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    engine::Rect safeArea_{};
};

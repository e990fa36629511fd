// The board's framing: the largest view of the board whose every corner stays inside the area
// below the top bar, found by moving the camera along its own forward axis (bisection over the
// few points that can decide it; every step back can only shrink the board on the screen), then
// sideways and up within what fits.
#include "board/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/BorderManager.h"
#include "board/CameraFramingSearch.h"
#include "board/ClickableObject.h"
#include "board/FOVScaler.h"
#include "board/GameManager.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasScaler.h"

namespace {

// Exact comparison is enough: both sides are readings of the same screen value, and a needless
// difference would only cost one more Place.
bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The collider's centre stands for the spot a finger aims at; an object without a box falls back
// to its own position.
engine::Vector3 TapPoint(engine::GameObject& object) {
    if (auto* box = object.GetComponent<engine::BoxCollider>())
        return object.transform().TransformPoint(box->center);
    return object.transform().position();
}

}  // namespace

// Transforms the eight corners of each mesh's local box instead of taking a world-aligned box,
// which would grow around a turned mesh and make the board seem larger than it is.
void CameraFraming::AddCorners(engine::GameObject& root, std::vector<engine::Vector3>& out) {
    for (engine::MeshRenderer* renderer : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->visible())
            continue;
        const auto& local = renderer->mesh->bounds();
        engine::Matrix4x4 m = renderer->transform().localToWorldMatrix();
        // The bits of `corner` choose max or min per axis: corner 5 (binary 101) takes max x, min
        // y, max z.
        for (int corner = 0; corner < 8; ++corner) {
            engine::Vector3 p((corner & 1) ? local.max.x : local.min.x,
                              (corner & 2) ? local.max.y : local.min.y,
                              (corner & 4) ? local.max.z : local.min.z);
            out.push_back(m.MultiplyPoint3x4(p));
        }
    }
}

// Gathers shelves, then stickmen, then slots, then rails. The order matters, because the
// stickmen's stretch of the list is measured before anything else is appended. With no stage the
// list is empty, and Frame then leaves the camera at its pose.
std::vector<engine::Vector3> CameraFraming::BoardPoints(int shelfRows, int stickmanRows) {
    std::vector<engine::Vector3> points;
    if (GameManager::instance == nullptr || GameManager::instance->stageDatas.empty())
        return points;
    const GameManager::StageData& stage = GameManager::instance->stageDatas.front();
    for (ShelfObject* shelf : stage.topObjects) {
        if (shelf->myCoor.y < shelfRows)
            AddCorners(shelf->gameObject(), points);
    }
    // The inverted infinities stay as they are when no stickman corner is added, so the `nearZ <=
    // farZ` test below skips the rails.
    float nearZ = std::numeric_limits<float>::infinity(), farZ = -nearZ;
    bool everyRow = true;
    std::size_t firstStickman = points.size();
    for (ClickableObject* stickman : stage.bottomObjects) {
        if (stickman->myCoor.y < stickmanRows) {
            AddCorners(stickman->gameObject(), points);
        } else {
            everyRow = false;
        }
    }
    for (std::size_t i = firstStickman; i < points.size(); ++i) {
        nearZ = std::min(nearZ, points[i].z);
        farZ = std::max(farZ, points[i].z);
    }
    for (SlotObject* slot : GameManager::instance->slots) AddCorners(slot->gameObject(), points);
    // The rails beside the grid reach along every row: of a grid deeper than the framed rows,
    // only the framed rows' stretch counts.
    if (BorderManager::instance != nullptr && nearZ <= farZ) {
        std::vector<engine::Vector3> rails;
        // The front entry of each list belongs to the first stage, the one whose pieces were
        // gathered above.
        for (const auto* list : {&BorderManager::instance->left, &BorderManager::instance->right}) {
            if (!list->empty() && list->front()->activeInHierarchy())
                AddCorners(*list->front(), rails);
        }
        if (!everyRow) {
            // With framed stickmen spanning z -4 to 1, a rail corner at -9.6 is pulled to -4. When
            // every row is framed the rails keep their overhang.
            for (engine::Vector3& p : rails) p.z = std::clamp(p.z, nearZ, farZ);
        }
        points.insert(points.end(), rails.begin(), rails.end());
    }
    return points;
}

// Without a scaler the interface is taken as 720 units wide, so a 1080 pixel screen gives 1.5.
float CameraFraming::BoardScale() const {
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    return uiScaler != nullptr ? uiScaler->ComputeScaleFactor({width, height}) : width / 720.0f;
}

engine::Rect CameraFraming::BoardArea() const {
    float scale = BoardScale();
    engine::Rect safe = engine::Screen::safeArea();
    float margin = settings.margin * scale;
    float top = safe.y + safe.height - settings.topBar * scale;
    // The margin is taken off both sides and the bottom, while the top gives way to the bar alone.
    // For a 1080x1920 safe area at the origin, scale 1.5, margin 20 and top bar 100, the result is
    // x 30, y 30, width 1020, height 1740.
    return {safe.x + margin, safe.y + margin, safe.width - 2 * margin, top - safe.y - margin};
}

void CameraFraming::Place(int cameraType) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr)
        return;
    // The screen's values are stored before the type is checked, so an unknown type does not make
    // Update call Place again on every tick. Without a main camera nothing is stored, and
    // `placed_` keeps its earlier value.
    placed_ = true;
    cameraType_ = cameraType;
    screenWidth_ = engine::Screen::width();
    screenHeight_ = engine::Screen::height();
    safeArea_ = engine::Screen::safeArea();
    if (cameraType < 0 || cameraType >= static_cast<int>(settings.types.size()))
        return;
    const CameraPose& pose = settings.types[static_cast<std::size_t>(cameraType)];
    // Going back to the configured pose each time keeps the framing repeatable: Frame moves the
    // camera from where it stands, so without this the moves would add up over screen changes.
    camera->transform().SetPosition(pose.position);
    camera->transform().SetRotation(engine::Quaternion::Euler(pose.rotation));
    camera->orthographic = pose.orthographicSize > 0;
    FOVScaler* fitter = camera->gameObject().GetComponent<FOVScaler>();
    // The field of view has to be settled before Frame, which derives its tangents from it.
    if (fitter != nullptr) {
        fitter->defaultFOV = settings.defaultFOV;
        fitter->defaultAspect = settings.defaultAspect;
        if (camera->orthographic) {
            fitter->defaultSize = pose.orthographicSize;
            fitter->FixOrthoSize();
        } else {
            fitter->FixFOVNormalCam();
        }
    }
    if (!camera->orthographic && settings.fitBoard)
        Frame(*camera);
}

void CameraFraming::Frame(engine::Camera& camera) {
    std::vector<engine::Vector3> world = BoardPoints(settings.framedShelfRows, settings.framedStickmanRows);
    engine::Rect area = BoardArea();
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    if (world.empty() || area.width < 1 || area.height < 1)
        return;
    // Pixels to device coordinates, -1 to 1 across the screen: a left edge at 30 of 1080 pixels
    // becomes about -0.944.
    engine::Rect ndc{area.x / width * 2 - 1, area.y / height * 2 - 1, area.width / width * 2,
                     area.height / height * 2};

    engine::Transform& t = camera.transform();
    engine::Vector3 origin = t.position(), right = t.right(), up = t.up(), view = t.forward();
    std::vector<framing::ViewPoint> points;
    points.reserve(world.size());
    float nearestDepth = std::numeric_limits<float>::infinity();
    // Stores a point as distances along the camera's own axes from `origin`. The camera does not
    // turn while framing, so moving it only subtracts from these three numbers.
    auto add = [&](const engine::Vector3& p, float floor) {
        engine::Vector3 d = p - origin;
        points.push_back({engine::Vector3::Dot(d, right), engine::Vector3::Dot(d, up),
                          engine::Vector3::Dot(d, view), floor});
        nearestDepth = std::min(nearestDepth, points.back().w);
    };
    for (const engine::Vector3& p : world) add(p, ndc.y);
    // The front row is what the player taps: above the lesson cards that open at the bottom.
    engine::Rect safe = engine::Screen::safeArea();
    float frontFloor = (safe.y + settings.frontRowClear * BoardScale()) / height * 2 - 1;
    if (GameManager::instance != nullptr && !GameManager::instance->stageDatas.empty()) {
        // Tap points come on top of the mesh corners added above, which keep the lower floor: a
        // front stickman's feet may reach below the clear line, but its tap point may not.
        for (ClickableObject* stickman : GameManager::instance->stageDatas.front().bottomObjects) {
            if (stickman->myCoor.y == 0)
                add(TapPoint(stickman->gameObject()), frontFloor);
        }
    }
    // Half the view's height and width at depth 1; multiplied by a depth they give the half
    // extents there.
    float tanY = std::tan(camera.fieldOfView * engine::Mathf::Deg2Rad * 0.5f);
    float tanX = tanY * camera.aspect();
    // Twice the near plane, so that the closest point keeps some distance from being clipped.
    float nearest = camera.nearClipPlane * 2;

    // `forward` fits, `tooClose` does not: far enough back, anything fits.
    float tooClose = nearestDepth - nearest;
    // `tooClose` brings the nearest point right to the depth limit. With a nearest depth of 12 and
    // a limit of 0.6 it is 11.4, and the search starts from -988.6.
    float forward = tooClose - 1000;
    // The points are thinned for exactly the range searched below, so this must run before
    // `forward` is overwritten.
    const std::vector<framing::ViewPoint> deciding =
        framing::DecidingPoints(points, forward, tooClose, tanX, tanY, ndc);
    // If even the far end does not fit, the bisection has no valid start and the camera stays at
    // its configured pose.
    if (!framing::MovesAt(deciding, forward, tanX, tanY, ndc, nearest).fits())
        return;
    forward = framing::FarthestFit(deciding, forward, tooClose, tanX, tanY, ndc, nearest);
    framing::Moves m = framing::MovesAt(deciding, forward, tanX, tanY, ndc, nearest);
    // The middle of the sideways range leaves equal room to both limits.
    float side = (m.sideLow + m.sideHigh) / 2;
    // The lowest upward move puts the board against the top bar, the highest against the bottom.
    // Moving the camera up by `lift` moves the board's top down by about lift / (tanY * depth)
    // in device coordinates; the cap is kept on that point's depth.
    float topDepth = 0;
    float topY = -std::numeric_limits<float>::infinity();
    // Finds the point that stands highest on the screen at the lowest lift. It goes over the full
    // list, not the thinned one, and keeps that point's depth for the cap.
    for (const framing::ViewPoint& p : points) {
        float y = (p.v - m.upLow) / (tanY * (p.w - forward));
        if (y > topY)
            topY = y, topDepth = p.w - forward;
    }
    float spare = m.upHigh - m.upLow;
    // Interface units to pixels, to device coordinates, to a world distance at `topDepth`. For 60
    // units at scale 1.5 on 1920 pixels, tanY 0.577 and depth 20, the cap is about 1.08; a spare
    // of 4 with `spaceAbove` 0.5 asks for 2 and gets 1.08.
    float capped = settings.maxSpaceAbove * BoardScale() / height * 2 * tanY * topDepth;
    float lift = m.upLow + std::min(std::clamp(settings.spaceAbove, 0.0f, 1.0f) * spare, capped);
    // The three moves are applied together from `origin`, the position the points were measured
    // from.
    t.SetPosition(origin + right * side + up * lift + view * forward);
}

// Place stores the new values itself, so one change of screen leads to one new framing.
void CameraFraming::Update() {
    if (!placed_)
        return;
    if (engine::Screen::width() == screenWidth_ && engine::Screen::height() == screenHeight_ &&
        SameRect(engine::Screen::safeArea(), safeArea_)) {
        return;
    }
    Place(cameraType_);
}

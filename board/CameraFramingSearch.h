// The search behind the board's framing: which sideways and upward camera moves keep every point
// of the board inside the screen area at a given move along the view, and the farthest-forward
// move that still fits, found by bisection over the points that can decide it.
#pragma once

#include <vector>

#include "engine/math/Rect.h"

namespace framing {

/// A point in the camera's frame: across, up and along the view; and the lowest it may stand on
/// the screen (normalised device coordinates).
struct ViewPoint {
    float u, v, w;
    float floor;
};

/// For the camera moved `forward` along its view, the range of sideways and upward moves that keep
/// every point inside the area (in normalised device coordinates); empty ranges when none does.
struct Moves {
    float sideLow, sideHigh, upLow, upHigh;
    bool fits() const { return sideLow <= sideHigh && upLow <= upHigh; }
};

/// The moves at `forward`; `nearest` is the least depth a point may have.
Moves MovesAt(const std::vector<ViewPoint>& points, float forward, float tanX, float tanY,
              const engine::Rect& ndc, float nearest);

/// Of `points`, those that can decide MovesAt for any `forward` in [lowest, highest]: over them it
/// gives what it gives over all, bit for bit.
std::vector<ViewPoint> DecidingPoints(const std::vector<ViewPoint>& points, float lowest, float highest,
                                      float tanX, float tanY, const engine::Rect& ndc);

/// From `fits` (where the points fit) toward `tooClose` (where they do not), forty halvings: the
/// farthest-forward move found that fits.
float FarthestFit(const std::vector<ViewPoint>& points, float fits, float tooClose, float tanX, float tanY,
                  const engine::Rect& ndc, float nearest);

}  // namespace framing

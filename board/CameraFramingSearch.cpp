// The framing's search: the moves that keep the board's points on the screen, and the bisection
// along the view over the few points that can decide it.
#include "board/CameraFramingSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace framing {

Moves MovesAt(const std::vector<ViewPoint>& points, float forward, float tanX, float tanY,
              const engine::Rect& ndc, float nearest) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Moves m{-kInf, kInf, -kInf, kInf};
    for (const ViewPoint& p : points) {
        float w = p.w - forward;
        if (w < nearest)
            return {1, 0, 1, 0};
        m.sideLow = std::max(m.sideLow, p.u - (ndc.x + ndc.width) * tanX * w);
        m.sideHigh = std::min(m.sideHigh, p.u - ndc.x * tanX * w);
        m.upLow = std::max(m.upLow, p.v - (ndc.y + ndc.height) * tanY * w);
        m.upHigh = std::min(m.upHigh, p.v - p.floor * tanY * w);
    }
    return m;
}

// The few points that can decide MovesAt for any `forward` in [lowest, highest]: each of its four
// bounds is the extreme of a term linear in `forward`, with one slope for every point (the bottom
// bound's: one for every point of a floor), so among points of one slope the winner is the same
// at every step but for rounding. Kept: every point within a rounding margin of its bound's exact
// extreme (the bottom bound's taken per floor; a board has two, the area's bottom and the front
// row's, and past a few every point is kept), and the nearest points (the first to come too
// close). MovesAt over them gives what it gives over all, bit for bit, so the bisection walks the
// same steps at a fraction of the cost.
std::vector<ViewPoint> DecidingPoints(const std::vector<ViewPoint>& points, float lowest, float highest,
                                      float tanX, float tanY, const engine::Rect& ndc) {
    const double slopes[3] = {(ndc.x + ndc.width) * tanX, ndc.x * tanX, (ndc.y + ndc.height) * tanY};
    auto upHighSlope = [&](const ViewPoint& p) { return static_cast<double>(p.floor * tanY); };
    // Each term is p.u or p.v less slope * (p.w - forward): its part that does not move with
    // `forward`, and the largest magnitude it reaches, which bounds its rounding.
    auto fixedPart = [](double across, double slope, double depth) { return across - slope * depth; };
    double magnitude = 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (const ViewPoint& p : points) {
        double reach = std::max(std::fabs(p.w - static_cast<double>(lowest)),
                                std::fabs(p.w - static_cast<double>(highest)));
        double slope = std::max(
            {std::fabs(slopes[0]), std::fabs(slopes[1]), std::fabs(slopes[2]), std::fabs(upHighSlope(p))});
        magnitude = std::max(magnitude, std::max(std::fabs(p.u), std::fabs(p.v)) + slope * reach);
        nearest = std::min(nearest, static_cast<double>(p.w));
    }
    const double margin = 64 * std::numeric_limits<float>::epsilon() * magnitude + 1e-30;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double sideLow = -kInf, sideHigh = kInf, upLow = -kInf;
    struct FloorLow {
        float floor;
        double upHigh;
    };
    constexpr std::size_t kMostFloors = 8;
    std::vector<FloorLow> floors;
    auto floorOf = [&](const ViewPoint& p) {
        return std::find_if(floors.begin(), floors.end(),
                            [&](const FloorLow& f) { return f.floor == p.floor; });
    };
    for (const ViewPoint& p : points) {
        sideLow = std::max(sideLow, fixedPart(p.u, slopes[0], p.w));
        sideHigh = std::min(sideHigh, fixedPart(p.u, slopes[1], p.w));
        upLow = std::max(upLow, fixedPart(p.v, slopes[2], p.w));
        auto f = floorOf(p);
        if (f == floors.end()) {
            if (floors.size() == kMostFloors)
                return points;
            floors.push_back({p.floor, kInf});
            f = floors.end() - 1;
        }
        f->upHigh = std::min(f->upHigh, fixedPart(p.v, upHighSlope(p), p.w));
    }
    std::vector<ViewPoint> deciding;
    for (const ViewPoint& p : points) {
        if (p.w == nearest || fixedPart(p.u, slopes[0], p.w) >= sideLow - margin ||
            fixedPart(p.u, slopes[1], p.w) <= sideHigh + margin ||
            fixedPart(p.v, slopes[2], p.w) >= upLow - margin ||
            fixedPart(p.v, upHighSlope(p), p.w) <= floorOf(p)->upHigh + margin) {
            deciding.push_back(p);
        }
    }
    return deciding;
}

float FarthestFit(const std::vector<ViewPoint>& points, float fits, float tooClose, float tanX, float tanY,
                  const engine::Rect& ndc, float nearest) {
    for (int i = 0; i < 40; ++i) {
        float mid = (tooClose + fits) / 2;
        (MovesAt(points, mid, tanX, tanY, ndc, nearest).fits() ? fits : tooClose) = mid;
    }
    return fits;
}

}  // namespace framing

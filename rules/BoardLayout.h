// Where the board's pieces stand and the way a stickman walks to its slot: the geometry the game
// places its objects by and the rules core measures walks with.
#pragma once

#include <cmath>
#include <span>
#include <vector>

#include "data/BoardTuning.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace BoardLayout {

/// The centre of slot `index` of `slotCount` (index -1 is the walk's turning point left of them).
inline engine::Vector3 SlotPos(const BoardTuning& tuning, int slotCount, int index) {
    const int half = slotCount / 2;
    const float offset = slotCount % 2 == 0 ? 0.5f : 0.0f;
    return {(offset + static_cast<float>(index - half)) * tuning.slotGap, 0, tuning.slotStartPos_Z};
}

/// The stickman cell at `coor` of a stage `stageWidth` columns wide; rows behind the front stand
/// a little further back.
inline engine::Vector3 BottomPos(const BoardTuning& tuning, engine::Vector2 coor, int stageIndex,
                                 int stageWidth) {
    const float w = static_cast<float>(stageWidth);
    const float x =
        static_cast<float>(stageIndex) * 15.0f + (coor.x - w * 0.5f + 0.5f) * tuning.bottomHorizontalGap;
    const float z = tuning.bottomStartPos_Z - coor.y * tuning.bottomVerticalGap - (coor.y > 0 ? 0.5f : 0.0f);
    return {x, 0, z};
}

/// The points a stickman at `coor` of stage `stageIndex` walks through to the slot at `slotPos`: straight
/// there, or (`directlyToSlot` off) out of the front row and round the left of the slots. Written
/// into `path`, whose storage a caller walking many stickmen keeps.
inline void WalkPath(const BoardTuning& tuning, int slotCount, int stageIndex, int stageWidth,
                     engine::Vector2 coor, engine::Vector3 slotPos, bool directlyToSlot,
                     std::vector<engine::Vector3>& path) {
    path.clear();
    if (directlyToSlot) {
        path.push_back(slotPos);
        return;
    }
    const engine::Vector3 left = SlotPos(tuning, slotCount, -1);
    const engine::Vector3 p0 =
        BottomPos(tuning, {coor.x, coor.y - 1}, stageIndex, stageWidth) + engine::Vector3{0, 0, 0.5f};
    path.push_back(p0);
    auto arc = [&path](float cx, float cz, float start, float end) {
        for (int i = 0; i < 5; ++i) {
            const float a = start + (end - start) * 0.25f * static_cast<float>(i);
            path.push_back({cx + std::cos(a), 0, cz + std::sin(a)});
        }
    };
    const float pi = engine::Mathf::PI;
    arc(left.x + 1, p0.z + 1, 3 * pi / 2, pi);
    arc(left.x + 1, left.z + 0.5f, pi, pi / 2);
    path.push_back(slotPos + engine::Vector3{0, 0, 1.5f});
    path.push_back(slotPos);
}

inline std::vector<engine::Vector3> WalkPath(const BoardTuning& tuning, int slotCount, int stageIndex,
                                             int stageWidth, engine::Vector2 coor, engine::Vector3 slotPos,
                                             bool directlyToSlot) {
    std::vector<engine::Vector3> path;
    WalkPath(tuning, slotCount, stageIndex, stageWidth, coor, slotPos, directlyToSlot, path);
    return path;
}

/// Seconds a speed-based path tween takes from `start` along `path` at `speed`: the start point
/// counts only when it is not already the first point.
inline float PathSeconds(engine::Vector3 start, std::span<const engine::Vector3> path, float speed) {
    const bool onFirst = engine::Mathf::Approximately(start.x, path[0].x) &&
                         engine::Mathf::Approximately(start.y, path[0].y) &&
                         engine::Mathf::Approximately(start.z, path[0].z);
    float length = 0;
    engine::Vector3 from = onFirst ? path[0] : start;
    for (std::size_t i = onFirst ? 1 : 0; i < path.size(); ++i) {
        length = length + engine::Vector3::Distance(from, path[i]);
        from = path[i];
    }
    return speed > 0 ? length / speed : 0.0f;
}

}  // namespace BoardLayout

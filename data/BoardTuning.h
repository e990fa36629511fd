// The tuning values that time and place the board (speeds, delays, gaps, the slot's and an undo's cost), as
// authored in GameSettings.json: one plain structure that the settings catalog, the game's
// components and the rules core all read.
#pragma once

#include "engine/math/Vector3.h"

struct BoardTuning {
    /// Walking speed, units per second.
    float moveSpeed = 9;
    /// Shelf speed moving up a row, units per second.
    float shelfSpeed = 6;
    /// How fast a walking stickman turns towards its heading (slerp factor per second).
    float rotationSpeed = 12;
    float itemMoveDuration = 0.3f;
    /// Flight progress per second of an item (a flight ends past 1).
    float itemMoveSpeed = 2.2f;
    /// Seconds between the take-offs of one stickman's items.
    float itemDelay = 0.08f;
    /// Seconds an emptied shelf waits, after its last item's delay, before it vanishes.
    float shelfDelay = 0.35f;
    /// Seconds a full stickman waits before it leaves.
    float objectDoneDelay = 0.45f;
    int slotCost = 50;
    /// Coins an undo costs once the level's free one is used.
    int undoCost = 10;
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

    /// The shelf row gap of the save record's shelf size (0: 0.45, 1: 0.40, 2: 0.35).
    float TopVerticalGap(int shelfSize) const {
        switch (shelfSize) {
            case 2:
                return topVerticalGap035;
            case 1:
                return topVerticalGap040;
            default:
                return topVerticalGap045;
        }
    }
};

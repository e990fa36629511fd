// An alert drawn in the game's own window, over everything: for when the device cannot show its
// native dialog, so that a question the game waits on can still be answered.
#pragma once

#include "engine/backend/DeviceRequests.h"

namespace engine {

class WindowAlert {
public:
    /// Builds the alert in the active scene; a button closes it and answers `request` as the
    /// native dialog would. The scene's end closes it unanswered.
    static void Show(AlertRequest request);
    /// Whether one is open now.
    static bool IsOpen();
};

}  // namespace engine

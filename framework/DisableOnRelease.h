// Hides debug-only interface objects (the developer button) in release builds.
#pragma once

#include "engine/core/Component.h"

namespace StandardAssets {

class DisableOnRelease : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace StandardAssets

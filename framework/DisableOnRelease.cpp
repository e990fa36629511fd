// Release builds switch the object off when it is created.
#include "framework/DisableOnRelease.h"

#include "engine/core/GameObject.h"
#include "framework/SA.h"

namespace StandardAssets {

void DisableOnRelease::Awake() {
    if (SA::Settings.releaseSettings.buildType == BuildType::release)
        gameObject().SetActive(false);
}

}  // namespace StandardAssets

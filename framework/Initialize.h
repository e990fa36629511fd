// The boot component of the loading scene: loads settings and the save record, attaches the
// persistent components to its object and survives every later scene change.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace StandardAssets {

class Initialize : public engine::Component {
protected:
    void Awake() override;
};

/// The loading bar of the loading scene; holds a load operation until it is full.
class LoadFillBar : public engine::Component {
public:
    static engine::SingletonRef<LoadFillBar> loadFillBar;
    engine::Image* fillImage = nullptr;
    int loadType = 0;
    bool startFill = false;
    float time = 0;

    void Now();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Finish();
};

/// The loading scene's cover image, shown only with the black loading style.
class LoadBlackImage : public engine::Component {
protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Apply();
    bool done_ = false;
};

}  // namespace StandardAssets

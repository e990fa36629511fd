// The full-screen fade to and from black; while it runs it catches every touch.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
}

namespace StandardAssets {

class FadeScript : public engine::Component {
public:
    static engine::SingletonRef<FadeScript> fadeScript;

    std::function<void()> action;
    engine::Color colorFrom, colorTo;
    engine::Image* image = nullptr;
    bool animate = false;
    float time = 0;

    /// Starts a fade on the current fade object; `action` replaces any earlier completion.
    static void StartFade(bool fadeToBlack, std::function<void()> action);
    /// True while any fade runs (the driver's settle waits for it).
    static bool Running();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Begin(bool fadeToBlack, std::function<void()> then);
};

}  // namespace StandardAssets

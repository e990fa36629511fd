// Fades an interface image in from transparent black to its authored colour, in real time,
// each time it is enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
}

namespace StandardAssets {

class ImageFadeIn : public engine::Component {
public:
    engine::Color _startColor{0, 0, 0, 0};
    engine::Color _imageColor;
    engine::Image* _image = nullptr;
    bool _animate = false;
    float _time = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace StandardAssets

// The fade's blend over the settings' image fade-in time.
#include "framework/ImageFadeIn.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "framework/SA.h"

namespace StandardAssets {

// Blends an image from `_startColor` to the colour it had at Awake, on unscaled time. OnEnable
// shows the start colour and arms the blend, LateUpdate advances it, and OnDisable rewinds clock
// and colour for the next enable.
void ImageFadeIn::Awake() {
    _image = gameObject().GetComponent<engine::Image>();
    // Read before OnEnable overwrites the colour; any later and the blend would have the start
    // colour as its target.
    if (_image != nullptr)
        _imageColor = _image->color;
}

void ImageFadeIn::OnEnable() {
    if (_image == nullptr)
        return;
    _image->color = _startColor;
    _animate = true;
}

void ImageFadeIn::LateUpdate() {
    if (!_animate || _image == nullptr)
        return;
    _time += engine::Time::unscaledDeltaTime();
    float fadeTime = SA::Settings.otherSettings.imageFadeInTime;
    float k = fadeTime > 0 ? std::clamp(_time / fadeTime, 0.0f, 1.0f) : 1.0f;
    // The unclamped blend cannot overshoot, as k is already held to 0..1.
    _image->color = engine::Color::LerpUnclamped(_startColor, _imageColor, k);
    if (_time > fadeTime)
        _animate = false;
}

void ImageFadeIn::OnDisable() {
    if (_image != nullptr)
        _image->color = _startColor;
    _time = 0;
}

}  // namespace StandardAssets

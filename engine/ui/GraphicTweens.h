// Tween shortcuts for UI graphics: colour and alpha, bound to the graphic's object so that they
// stop when it is destroyed.
#pragma once

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class Graphic;

/// All four channels of graphic.color to `end` over `duration` seconds.
TweenPtr ColorTo(Graphic& graphic, Color end, float duration);
/// Only graphic.color.a; the RGB is read every tick, so colour changes made meanwhile are kept.
TweenPtr FadeTo(Graphic& graphic, float alpha, float duration);

}  // namespace engine

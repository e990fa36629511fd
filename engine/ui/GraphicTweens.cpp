// Graphic colour tweens through the getter/setter tweens, holding the graphic by a Ref.
#include "engine/ui/GraphicTweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Builds the colour tweens from a getter and a setter that hold the graphic by Ref, so a tick
// after its destruction reads a clear colour and writes nothing.
std::function<Color()> Getter(Graphic& graphic) {
    return [ref = Ref<Graphic>(&graphic)] { return ref ? ref->color : Color::clear(); };
}

std::function<void(Color)> Setter(Graphic& graphic) {
    return [ref = Ref<Graphic>(&graphic)](Color c) {
        if (Graphic* g = ref.get())
            g->color = c;
    };
}

}  // namespace

TweenPtr ColorTo(Graphic& graphic, Color end, float duration) {
    return Tweens::ToColor(&graphic.gameObject(), Getter(graphic), Setter(graphic), end, duration);
}

// The getter and setter still carry the whole colour; ToAlpha is what limits the change to alpha.
TweenPtr FadeTo(Graphic& graphic, float alpha, float duration) {
    return Tweens::ToAlpha(&graphic.gameObject(), Getter(graphic), Setter(graphic), alpha, duration);
}

}  // namespace engine

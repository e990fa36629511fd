// A picture for UI images made at run time: a region of a texture with its pivot and scale.
#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct Sprite {
    std::shared_ptr<const Texture2D> texture;
    /// In texture pixels.
    Rect rect;
    /// Normalised within rect ((0.5, 0.5) is the centre).
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    static std::shared_ptr<const Sprite> Create(std::shared_ptr<const Texture2D> texture, Rect rect,
                                                Vector2 pivot, float pixelsPerUnit) {
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = std::move(texture);
        sprite->rect = rect;
        sprite->pivot = pivot;
        sprite->pixelsPerUnit = pixelsPerUnit;
        return sprite;
    }
};

}  // namespace engine

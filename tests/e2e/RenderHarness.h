// The window the e2e tests draw into (opened once per process, offscreen unless told otherwise)
// and the pixels of its frames, read back through a PNG screenshot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::sdl {
class SdlWindow;
}

namespace e2e {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom

    /// The pixel at screen pixel (x, y), origin bottom-left as the engine counts.
    engine::Color At(float x, float y) const;
    engine::Color At(engine::Vector2 p) const { return At(p.x, p.y); }
    engine::Color At(engine::Vector3 p) const { return At(p.x, p.y); }
    /// Pixels in the square of `radius` around (x, y) for which `test` holds.
    template <class Test>
    int Count(engine::Vector2 center, int radius, Test test) const {
        int n = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                if (test(At(center.x + static_cast<float>(dx), center.y + static_cast<float>(dy))))
                    ++n;
            }
        }
        return n;
    }
    bool operator==(const Frame& other) const { return rgba == other.rgba; }
};

/// The shared window, kWidth x kHeight; fails the test (and returns null) when it cannot open.
engine::sdl::SdlWindow* Window();
/// The shared window at another size (reopened: an offscreen surface cannot be resized).
engine::sdl::SdlWindow* WindowOfSize(int width, int height);
/// Draws the world and reads the frame back. With SHELF_E2E_DUMP=DIR set, also keeps DIR/<name>.png.
Frame Capture(const std::string& name);

/// Channel distance helpers for colour checks under lighting.
bool Near(engine::Color a, engine::Color b, float tolerance);
/// The strongest channel beats the other two by `margin` (0 red, 1 green, 2 blue).
bool Dominant(engine::Color c, int channel, float margin = 0.15f);
std::string Describe(engine::Color c);

}  // namespace e2e

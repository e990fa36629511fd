// Soft round discs drawn as instanced quads: particles facing the camera, and the contact
// shadows lying on the ground under the bodies.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/platform/sdl/ShaderProgram.h"

namespace engine {
class ParticleSystem;
}

namespace engine::sdl {

class ParticleRenderer {
public:
    struct Disc {
        Vector3 center;
        float diameter;
        Color color;
    };

    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool Init(const ProgramCache& cache, std::string* error);
    /// Adds the system's live particles in world space; `sizeScale` multiplies their sizes.
    static void Gather(const ParticleSystem& system, const Matrix4x4& systemWorld, float sizeScale,
                       std::vector<Disc>& out);
    /// One instanced draw into the bound framebuffer with blending on and depth writes off;
    /// the quads span `axisX` and `axisY` (unit vectors). `hardness` in [0, 1) is where the
    /// edge starts to fade, as a fraction of the radius. Returns the draw calls made.
    int Draw(const std::vector<Disc>& discs, const Matrix4x4& viewProjection, Vector3 axisX, Vector3 axisY,
             float hardness);

private:
    ShaderProgram program_;
    int viewProjection_ = -1, axisX_ = -1, axisY_ = -1, hardness_ = -1;
    unsigned vertexArray_ = 0, cornerBuffer_ = 0, instanceBuffer_ = 0;
};

}  // namespace engine::sdl

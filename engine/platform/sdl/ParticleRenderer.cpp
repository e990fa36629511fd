// Disc shader, instance upload and particle gathering.
#include "engine/platform/sdl/ParticleRenderer.h"

#include "engine/platform/sdl/Gl.h"

#include "engine/render/ParticleSystem.h"

namespace engine::sdl {

namespace {

// Draws lists of soft round discs, each an instanced quad spanned by two given axes and faded to
// nothing at its rim. Init builds the program and records the vertex layout, and must succeed
// before Draw is called. Gather makes no GL calls: it appends a system's visible particles to the
// caller's list, and Draw uploads such a list and issues one instanced call for it. Corners run
// from -1 to 1, so half the diameter in aCenterSize.w puts the quad's edges on the disc's rim.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uAxisX;
uniform vec3 uAxisY;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aCenterSize.xyz + (uAxisX * aCorner.x + uAxisY * aCorner.y) * (0.5 * aCenterSize.w);
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// r is 0 in the middle and 1 on the rim. With uHardness 0.45, r = 0.725 is halfway through the
// fade and gives a = 0.5, while a quad corner at r = 1.41 is discarded. smoothstep is undefined
// for equal edges, so uHardness must stay below 1.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
uniform float uHardness;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = 1.0 - smoothstep(uHardness, 1.0, r);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace

// The GL context must still be current here. Names still 0 because Init never ran or failed are
// ignored by glDelete.
ParticleRenderer::~ParticleRenderer() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &cornerBuffer_);
    glDeleteBuffers(1, &instanceBuffer_);
}

bool ParticleRenderer::Init(const ProgramCache& cache, std::string* error) {
    if (!program_.Build("particle", kVertex, kFragment, cache, error))
        return false;
    viewProjection_ = program_.Uniform("uViewProjection");
    axisX_ = program_.Uniform("uAxisX");
    axisY_ = program_.Uniform("uAxisY");
    hardness_ = program_.Uniform("uHardness");

    // In strip order: vertices 0, 1, 2 and 1, 2, 3 make the two triangles of the square.
    const float corners[] = {-1, -1, -1, 1, 1, -1, 1, 1};
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &cornerBuffer_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glEnableVertexAttribArray(1);
    // Four floats are read from center on, so diameter must directly follow it to arrive as
    // aCenterSize.w.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Disc),
                          reinterpret_cast<void*>(offsetof(Disc, center)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Disc),
                          reinterpret_cast<void*>(offsetof(Disc, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

void ParticleRenderer::Gather(const ParticleSystem& system, const Matrix4x4& systemWorld, float sizeScale,
                              std::vector<Disc>& out) {
    bool local = system.simulationSpace == ParticleSimulationSpace::Local;
    for (const Particle& p : system.particles()) {
        if (p.color.a <= 0.003f || p.size <= 0)
            continue;
        // Only the position goes through the system's matrix; its scale does not change the disc's
        // size.
        Vector3 center = local ? systemWorld.MultiplyPoint3x4(p.position) : p.position;
        out.push_back({center, p.size * sizeScale, p.color});
    }
}

int ParticleRenderer::Draw(const std::vector<Disc>& discs, const Matrix4x4& viewProjection, Vector3 axisX,
                           Vector3 axisY, float hardness) {
    if (discs.empty())
        return 0;
    static_assert(sizeof(Disc) == 8 * sizeof(float), "Disc is read as two vec4 attributes");
    program_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection.data());
    glUniform3f(axisX_, axisX.x, axisX.y, axisX.z);
    glUniform3f(axisY_, axisY.x, axisY.y, axisY.z);
    glUniform1f(hardness_, hardness);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Replaces the whole buffer, so one renderer can draw several lists in a frame. The vertex
    // array refers to the buffer by name and stays valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(discs.size() * sizeof(Disc)), discs.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(vertexArray_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(discs.size()));
    glBindVertexArray(0);
    return 1;
}

}  // namespace engine::sdl

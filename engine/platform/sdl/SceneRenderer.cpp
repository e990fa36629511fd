// Lit and outline shaders, instance gathering and the order of the 3D pass.
#include "engine/platform/sdl/SceneRenderer.h"

#include "engine/platform/sdl/Gl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/sdl/FrameDigest.h"
#include "engine/platform/sdl/FrameScene.h"
#include "engine/platform/sdl/ParticleRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"

namespace engine::sdl {

namespace {

// Lighting is worked out per vertex: the meshes are finely tessellated where they curve, and a
// software rasteriser fills a phone screen at 60 Hz only with the lightest fragment work.
// Wrapped diffuse and a sky/ground ambient keep the shading soft; a faint rim lifts silhouettes;
// distance fog melts the far ground into the sky colour.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aNormal0;
layout(location = 8) in vec4 aNormal1;
layout(location = 9) in vec4 aNormal2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aSurface;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 vColor;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal);
    vec3 toEye = uEye - world.xyz;
    vec3 v = normalize(toEye);
    float ndl = dot(n, uLightDirection);
    float wrap = clamp((ndl + 0.4) / 1.4, 0.0, 1.0);
    vec3 hemi = uAmbient * mix(0.8, 1.15, n.y * 0.5 + 0.5);
    vec3 color = aColor.rgb * (hemi + uLightColor * (0.72 * wrap));
    float s = aSurface.w;
    vec3 h = normalize(uLightDirection + v);
    float specular = pow(max(dot(n, h), 0.0), mix(6.0, 80.0, s)) * s * 0.3 * step(0.0, ndl);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
    color += uLightColor * specular + hemi * rim + aSurface.rgb;
    float fog = smoothstep(uFogRange.x, uFogRange.y, length(toEye)) * 0.55;
    vColor = vec4(mix(min(color, vec3(1.0)), uFogColor, fog), aColor.a);
    gl_Position = uViewProjection * world;
}
)";

// All shading has happened per vertex; this stage only writes the interpolated colour, whose alpha
// matters once blending is on.
const char* kLitFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The hull: the mesh pushed out along its smooth normals by a width that keeps a steady
// thickness on screen (it grows with the distance under a perspective camera).
const char* kOutlineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 aSmoothNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aNormal0;
layout(location = 8) in vec4 aNormal1;
layout(location = 9) in vec4 aNormal2;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uForward;
uniform vec2 uWidthScale;
out vec4 vColor;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vec3 n = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aSmoothNormal;
    float len = length(n);
    n = len > 1e-6 ? n / len : vec3(0.0);
    float depth = max(dot(world.xyz - uEye, uForward), 0.0);
    world.xyz += n * (aNormal0.w * (uWidthScale.x * depth + uWidthScale.y));
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Alpha is fixed at 1, so the alpha of an outline's colour has no effect.
const char* kOutlineFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, 1.0);
}
)";

// Outline thickness per unit of width, as a fraction of the screen height (width 4 is a bold
// cartoon line). Orthographic cameras are given widths 20 times larger for the same look.
constexpr float kOutlineScreenFraction = 0.0011f;
constexpr float kOrthographicWidthFactor = 20.0f;
// Distances from the eye in world units. The fade is 0 up to 48 and full from 110 on, but the
// shader scales it by 0.55: at 79, halfway, a vertex takes 27.5% of the fog colour, and never more
// than 55%.
constexpr float kFogStart = 48.0f;
constexpr float kFogEnd = 110.0f;

// Opaque meshes this large on screen (a fraction of its height) are drawn after the smaller
// ones, which sit on and in front of them (items on shelves, crews on their pads): drawn first,
// a shelf would be shaded under every item, whatever the distances of the two groups say.
constexpr float kLargeSpan = 1.0f / 12.0f;

// Contact shadows: soft dark discs under each posed body.
constexpr float kShadowDiameter = 1.05f;
// The alpha is the strength at the disc's middle, 22%; the disc shader fades it towards the rim.
constexpr Color kShadowColor{0.12f, 0.16f, 0.32f, 0.22f};

// Packs one object into the per-instance layout that both the lit and the outline shader read. The
// caller needs mirrored as well, because batches with flipped winding are drawn with a different
// front face.
void Fill(MeshInstance& out, const Matrix4x4& model, Color color, const Material* material, float width,
          bool* mirrored) {
    std::copy(model.m, model.m + 16, out.model);
    // Inverse transpose of the upper 3x3 through its cofactors; the scale of a normal does not
    // matter, so the determinant is used only for its sign.
    auto a = [&](int r, int c) { return model(r, c); };
    // Cofactors need no division, so a model flattened to zero along an axis causes no divide by
    // zero. For a scale of (2, 1, 1) the diagonal comes out as (1, 2, 2), the inverse (0.5, 1, 1)
    // times the determinant 2.
    float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    float c10 = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
    float c11 = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
    float c12 = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    float c20 = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    float c21 = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
    float c22 = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    // A negative determinant would turn the normals inward, and the sign undoes that. A scale of
    // (-1, 1, 1) has cofactors (1, -1, -1), which become (-1, 1, 1). A determinant of 0 counts as
    // not mirrored.
    float sign = det < 0 ? -1.0f : 1.0f;
    *mirrored = det < 0;
    // Column j of the cofactor matrix C (inverse transpose = C / det).
    const float columns[3][3] = {{c00, c10, c20}, {c01, c11, c21}, {c02, c12, c22}};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) out.normal[j * 4 + i] = columns[j][i] * sign;
        out.normal[j * 4 + 3] = 0;
    }
    // The unused fourth component of the first normal column carries the outline width; the hull
    // shader reads it as aNormal0.w.
    out.normal[3] = width;
    out.color[0] = color.r;
    out.color[1] = color.g;
    out.color[2] = color.b;
    out.color[3] = color.a;
    // Without a material nothing is emitted and smoothness is 0.5.
    Color emission = material != nullptr ? material->emissionColor : Color::black();
    out.surface[0] = emission.r;
    out.surface[1] = emission.g;
    out.surface[2] = emission.b;
    out.surface[3] = material != nullptr ? Mathf::Clamp01(material->smoothness) : 0.5f;
}

// An orthographic camera looks along parallel rays, so its distance is the depth along forward,
// which may be negative; a perspective one uses the straight distance to the eye.
float DistanceFrom(const CameraView& view, Vector3 point) {
    Vector3 d = point - view.eye;
    return view.orthographic ? Vector3::Dot(d, view.forward) : d.magnitude();
}

}  // namespace

// Copies what the pass needs from the camera once, so that gathering and drawing work from the
// same values.
CameraView CameraView::Of(const Camera& camera) {
    CameraView view;
    // Points are multiplied from the right: world to camera first, then the projection.
    view.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Transform& t = camera.transform();
    view.eye = t.position();
    Quaternion rotation = t.rotation();
    view.forward = rotation * Vector3::forward();
    view.right = rotation * Vector3::right();
    view.up = rotation * Vector3::up();
    view.orthographic = camera.orthographic;
    // The visible height one unit in front of the eye: 2 for a field of view of 90 degrees.
    // Multiplied by a depth it gives the height visible there.
    view.heightAtUnitDepth = 2.0f * std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
    // orthographicSize is half the visible height: 5 gives 10 units.
    view.orthographicHeight = 2.0f * camera.orthographicSize;
    view.screenHeightPixels = static_cast<float>(camera.pixelHeight());
    view.background = camera.backgroundColor;
    return view;
}

// With a screen 1000 pixels high and a field of view of 90 degrees, a point at depth 10 gets 1000
// / (10 * 2) = 50 pixels per unit. An orthographic view gives the same answer at every depth.
float CameraView::PixelsPerUnitAt(Vector3 world) const {
    if (orthographic)
        return screenHeightPixels / orthographicHeight;
    float depth = Vector3::Dot(world - eye, forward);
    // Close to or behind the eye everything counts as large.
    return depth > 0.05f ? screenHeightPixels / (depth * heightAtUnitDepth) : 1e6f;
}

// Picks the mesh detail from the object's size on screen and returns its GPU copy. The mesh must
// not be null, while spanPixels may be when the caller does not need the span.
const GpuMesh& SceneRenderer::MeshFor(const MeshPtr& mesh, const Matrix4x4& model, const CameraView& view,
                                      float* spanPixels) {
    Vector3 center = model.MultiplyPoint3x4(mesh->bounds().center());
    // The longest matrix column is the largest axis scale, so an unevenly stretched object is
    // measured by its most enlarged direction.
    float scale = 0;
    for (int c = 0; c < 3; ++c) {
        scale = std::max(scale, Vector3(model(0, c), model(1, c), model(2, c)).magnitude());
    }
    float pixelsPerUnit = view.PixelsPerUnitAt(center) * scale;
    // Uses the diagonal of the bounds, so the span does not depend on how the object is turned.
    if (spanPixels != nullptr)
        *spanPixels = mesh->bounds().size().magnitude() * pixelsPerUnit;
    return meshes_.Get(detail_.ForScale(mesh, pixelsPerUnit));
}

// Needs a current GL context; a buffer name of 0 is ignored.
SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &instanceBuffer_);
}

bool SceneRenderer::Init(const ProgramCache& cache, std::string* error) {
    // The outline program is not tried when the lit one fails, and the buffer is made only after
    // both have been built.
    if (!lit_.Build("lit", kLitVertex, kLitFragment, cache, error) ||
        !outline_.Build("outline", kOutlineVertex, kOutlineFragment, cache, error)) {
        return false;
    }
    litU_.viewProjection = lit_.Uniform("uViewProjection");
    litU_.lightDirection = lit_.Uniform("uLightDirection");
    litU_.lightColor = lit_.Uniform("uLightColor");
    litU_.ambient = lit_.Uniform("uAmbient");
    litU_.eye = lit_.Uniform("uEye");
    litU_.fogColor = lit_.Uniform("uFogColor");
    litU_.fogRange = lit_.Uniform("uFogRange");
    outlineU_.viewProjection = outline_.Uniform("uViewProjection");
    outlineU_.eye = outline_.Uniform("uEye");
    outlineU_.forward = outline_.Uniform("uForward");
    outlineU_.widthScale = outline_.Uniform("uWidthScale");
    glGenBuffers(1, &instanceBuffer_);
    return true;
}

// Sorts the scene's renderers into three opaque batchers and the transparent list. The opaque
// batches are complete on return, but transparent entries wait for Prepare to sort them together
// with the canvases.
void SceneRenderer::GatherOpaqueAndTransparent(FrameScene& scene, const CameraView& view) {
    for (const MeshRenderer* renderer : scene.renderers()) {
        const Material* material = renderer->material().get();
        Color color = material != nullptr ? material->color : Color::white();
        // Below half a step of an 8-bit channel, so drawing it would leave no visible trace.
        if (color.a <= 0.002f)
            continue;
        Matrix4x4 model = scene.RendererMatrix(*renderer);
        MeshInstance instance;
        bool mirrored = false;
        Fill(instance, model, color, material, 0, &mirrored);
        float span = 0;
        const GpuMesh* mesh = &MeshFor(renderer->mesh, model, view, &span);
        // Either a colour that is not fully opaque or the material's own flag sends the object to
        // the blended pass.
        bool transparent = color.a < 0.999f || (material != nullptr && material->transparent);
        Vector3 center = model.MultiplyPoint3x4(renderer->mesh->bounds().center());
        if (!transparent) {
            // On a screen 1920 pixels high, a span over 1920 goes to the backdrop, one over 160 to
            // the large group, and the rest to the ordinary one.
            InstanceBatcher& batcher = span > view.screenHeightPixels                ? backdropBatcher_
                                       : span > view.screenHeightPixels * kLargeSpan ? largeBatcher_
                                                                                     : opaqueBatcher_;
            batcher.Add(mesh, mirrored, instance, DistanceFrom(view, center));
            continue;
        }
        // The entry carries its own instance data, because its place in instances_ is known only
        // after sorting.
        transparent_.push_back({DistanceFrom(view, center), mesh, nullptr, mirrored, instance});
    }
    // DrawBatches follows list order, so these three flushes set the drawing order: small, large,
    // then backdrop. Surfaces already covered by nearer ones then fail the depth test.
    opaqueBatcher_.Flush(instances_, opaque_);
    largeBatcher_.Flush(instances_, opaque_);
    backdropBatcher_.Flush(instances_, opaque_);
}

// Adds a second instance of each outlined mesh for the hull pass, in the outline's colour and
// width.
void SceneRenderer::GatherOutlines(FrameScene& scene, const CameraView& view) {
    for (const Outline* outline : scene.outlines()) {
        if (outline->outlineWidth <= 0)
            continue;
        for (const Ref<MeshRenderer>& ref : outline->renderers()) {
            const MeshRenderer* renderer = ref.get();
            // The reference may no longer lead to a renderer, and one that is hidden or about to
            // be destroyed must not leave a hull behind.
            if (renderer == nullptr || !renderer->visible() || renderer->destroyRequested())
                continue;
            const Material* material = renderer->material().get();
            // A mesh too faint to be drawn gets no outline either; a missing material counts as
            // opaque white.
            if (material != nullptr && material->color.a <= 0.002f)
                continue;
            MeshInstance instance;
            bool mirrored = false;
            Matrix4x4 model = scene.RendererMatrix(*renderer);
            Fill(instance, model, outline->outlineColor, nullptr, outline->outlineWidth, &mirrored);
            hullBatcher_.Add(&MeshFor(renderer->mesh, model, view), mirrored, instance);
        }
    }
    hullBatcher_.Flush(instances_, hulls_);
}

// Selects the lit program and sets all its uniforms, so it can be called again after another
// program was in use. The light values come from the last Prepare.
void SceneRenderer::SetLitUniforms(const CameraView& view) {
    lit_.Use();
    glUniformMatrix4fv(litU_.viewProjection, 1, GL_FALSE, view.viewProjection.data());
    glUniform3f(litU_.lightDirection, toLight_.x, toLight_.y, toLight_.z);
    glUniform3f(litU_.lightColor, lightColor_.r, lightColor_.g, lightColor_.b);
    glUniform3f(litU_.ambient, ambient_.r, ambient_.g, ambient_.b);
    glUniform3f(litU_.eye, view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(litU_.fogColor, view.background.r, view.background.g, view.background.b);
    if (view.orthographic) {
        // Puts the fog out of reach of any ordinary scene. The two ends still differ, because
        // smoothstep is undefined for equal edges.
        glUniform2f(litU_.fogRange, 1e9f, 2e9f);
    } else {
        glUniform2f(litU_.fogRange, kFogStart, kFogEnd);
    }
}

void SceneRenderer::SetOutlineUniforms(const CameraView& view) {
    outline_.Use();
    glUniformMatrix4fv(outlineU_.viewProjection, 1, GL_FALSE, view.viewProjection.data());
    glUniform3f(outlineU_.eye, view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(outlineU_.forward, view.forward.x, view.forward.y, view.forward.z);
    if (view.orthographic) {
        // No depth term, as size on screen does not change with depth. With 10 units visible, a
        // width of 80 pushes by 80 * 0.0011 * 10 / 20 = 0.044 units, 0.44% of the height.
        glUniform2f(outlineU_.widthScale, 0,
                    kOutlineScreenFraction * view.orthographicHeight / kOrthographicWidthFactor);
    } else {
        // The shader multiplies this by the vertex's depth. At 90 degrees and depth 10, a width of
        // 4 pushes by 4 * 0.0011 * 2 * 10 = 0.088 units, again 0.44% of the 20 units visible
        // there.
        glUniform2f(outlineU_.widthScale, kOutlineScreenFraction * view.heightAtUnitDepth, 0);
    }
}

// Draws the batches in the given order from instanceBuffer_, which Submit must have filled. The
// program, culling and blending are the caller's choice, which lets three passes share this.
int SceneRenderer::DrawBatches(std::span<const InstanceBatch> batches) {
    int calls = 0;
    bool mirroredState = false;
    // Front faces are clockwise. A mirrored model reverses its triangles, so without the switch
    // below culling would remove the wrong side.
    glFrontFace(GL_CW);
    for (const InstanceBatch& batch : batches) {
        if (batch.mirrored != mirroredState) {
            mirroredState = batch.mirrored;
            glFrontFace(mirroredState ? GL_CCW : GL_CW);
        }
        // The attributes are pointed at the batch's first instance by byte offset, since the draw
        // call itself takes no starting instance.
        GpuMeshCache::BindInstances(*batch.mesh, instanceBuffer_, batch.first * sizeof(MeshInstance));
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++calls;
    }
    glFrontFace(GL_CW);
    return calls;
}

// Does the frame's gathering without drawing the scene: it fills the lists that Digest reads and
// Submit draws, so it has to run before either.
void SceneRenderer::Prepare(FrameScene& scene, const CameraView& view,
                            const std::vector<const Canvas*>& worldCanvases,
                            const CanvasPreparer& prepareCanvas) {
    // The batches hold positions in instances_, so all these lists must be emptied together.
    instances_.clear();
    opaque_.clear();
    hulls_.clear();
    transparent_.clear();
    GatherOpaqueAndTransparent(scene, view);
    GatherOutlines(scene, view);
    for (const Canvas* canvas : worldCanvases) {
        // A null mesh marks the entry as a canvas. It is sorted by the distance of its transform's
        // position, among the transparent meshes.
        transparent_.push_back(
            {DistanceFrom(view, canvas->transform().position()), nullptr, canvas, false, {}});
    }
    // Far to near; equal distances keep their order (what a stable sort gives, without its
    // scratch buffer).
    for (std::size_t i = 0; i < transparent_.size(); ++i) transparent_[i].order = i;
    std::sort(transparent_.begin(), transparent_.end(), [](const Transparent& a, const Transparent& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
    // Transparent meshes go after the batches in the same buffer; runs of one mesh are instanced.
    transparentRuns_.clear();
    // Runs parallel to transparentRuns_: every run adds one entry to both, null for a mesh, and
    // Submit reads them by the same index.
    runCanvas_.clear();
    for (const Transparent& t : transparent_) {
        if (t.canvas != nullptr) {
            // The null mesh also keeps meshes on either side of the canvas from being merged into
            // one run.
            transparentRuns_.push_back({nullptr, false, 0, 0});
            runCanvas_.push_back(t.canvas);
            prepareCanvas(*t.canvas);
            continue;
        }
        // Only neighbours are merged, which keeps the far-to-near order. Sorted entries A, A,
        // canvas, A become a run of two, the canvas, and a run of one.
        if (!transparentRuns_.empty() && transparentRuns_.back().mesh == t.mesh &&
            transparentRuns_.back().mirrored == t.mirrored) {
            ++transparentRuns_.back().count;
        } else {
            // The run starts at the current end of instances_, so it must be recorded before the
            // instance is appended below.
            transparentRuns_.push_back({t.mesh, t.mirrored, instances_.size(), 1});
            runCanvas_.push_back(nullptr);
        }
        instances_.push_back(t.instance);
    }
    shadows_.clear();
    for (const Transform* body : scene.bodies()) {
        Vector3 feet = body->position();
        // Raised slightly above the body's position, so that the disc does not fight in depth with
        // ground at that height. The diameter follows the x scale alone: a body scaled by 2 gets
        // 2.1 units.
        shadows_.push_back(
            {feet + Vector3(0, 0.015f, 0), kShadowDiameter * body->lossyScale().x, kShadowColor});
    }
    particleDiscs_.clear();
    for (const ParticleSystem* system : scene.worldParticles()) {
        ParticleRenderer::Gather(*system, scene.WorldOf(system->transform()), 1.0f, particleDiscs_);
    }
    // Without a sun the direct light is black and only the ambient term and emission remain; the
    // direction still has to be a unit vector for the shader.
    toLight_ = {0, 1, 0};
    lightColor_ = Color::black();
    if (const Light* sun = scene.sun()) {
        // The sun shines along its forward axis, and the shader wants the direction towards the
        // light.
        toLight_ = -(sun->transform().rotation() * Vector3::forward());
        lightColor_ = sun->color * sun->intensity;
    }
    ambient_ = RenderSettings::ambientLight();
}

// Feeds in what Prepare gathered for Submit. The camera view and the contents of the canvases are
// not added here.
void SceneRenderer::Digest(FrameDigest& digest) const {
    digest.AddAll(instances_);
    for (const auto* list : {&opaque_, &hulls_, &transparentRuns_}) {
        // The size marks where each list ends; otherwise a batch moving from the end of one list
        // to the start of the next would add the same sequence.
        digest.Add(list->size());
        for (const InstanceBatch& b : *list) {
            digest.Add(b.mesh);
            digest.Add(b.mirrored);
            digest.Add(b.first);
            digest.Add(b.count);
        }
    }
    digest.AddAll(runCanvas_);
    digest.AddAll(shadows_);
    digest.AddAll(particleDiscs_);
    digest.Add(toLight_);
    digest.Add(lightColor_);
    digest.Add(ambient_);
}

// Draws the prepared lists and returns the number of draw calls. Opaque meshes come first because
// they fill the depth buffer that every later pass is tested against.
int SceneRenderer::Submit(const CameraView& view, const CanvasDrawer& drawCanvas,
                          const PassObserver& observer) {
    int calls = 0;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // One upload serves the opaque, hull and transparent batches, which differ only in their
    // offsets.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                 instances_.empty() ? nullptr : instances_.data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    SetLitUniforms(view);
    observer(FramePass::Opaque);
    calls += DrawBatches(opaque_);

    if (!hulls_.empty()) {
        observer(FramePass::Outlines);
        // Only the hull's far side is drawn. Where the mesh covers it, it lies behind and fails
        // the depth test, so just the rim around the silhouette shows.
        glCullFace(GL_FRONT);
        SetOutlineUniforms(view);
        calls += DrawBatches(hulls_);
        glCullFace(GL_BACK);
    }

    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage: 0.5 over an opaque pixel stays 1,
    // where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones but write no depth, so they cannot cut
    // holes into each other.
    glDepthMask(GL_FALSE);

    glDisable(GL_CULL_FACE);
    observer(FramePass::ContactShadows);
    // The world's right and forward axes lay the discs flat on the ground; the low hardness makes
    // nearly the whole radius fade.
    calls += particles_.Draw(shadows_, view.viewProjection, Vector3::right(), Vector3::forward(), 0.15f);
    glEnable(GL_CULL_FACE);

    observer(FramePass::Transparent);
    // The passes before this one may have left another program selected, so the first mesh run has
    // to set the lit one again.
    bool litBound = false;
    for (std::size_t i = 0; i < transparentRuns_.size(); ++i) {
        if (runCanvas_[i] != nullptr) {
            calls += drawCanvas(*runCanvas_[i]);
            // The canvas drawer may select its own program and change state, so the lit uniforms
            // are due again and the pass's depth, culling and blend settings are restored.
            litBound = false;
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glEnable(GL_CULL_FACE);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            continue;
        }
        if (!litBound) {
            SetLitUniforms(view);
            litBound = true;
        }
        // Each run is drawn alone, as a canvas may come between any two of them.
        calls += DrawBatches(std::span<const InstanceBatch>(&transparentRuns_[i], 1));
    }

    glDisable(GL_CULL_FACE);
    observer(FramePass::WorldParticles);
    // The camera's right and up axes turn the discs to face the viewer. Coming last, they blend
    // over every transparent mesh and canvas, whatever the distance, and only depth already
    // written hides them.
    calls += particles_.Draw(particleDiscs_, view.viewProjection, view.right, view.up, 0.45f);

    glBindVertexArray(0);
    // Depth writes must be back on before the next frame, because glClear leaves the depth buffer
    // alone while they are off. Culling stays disabled and the depth test enabled.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return calls;
}

}  // namespace engine::sdl

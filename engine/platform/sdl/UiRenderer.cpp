// UI shader (rounded corners by a signed distance, fills by position or angle), quads of images
// and texts, and their batched drawing.
#include "engine/platform/sdl/UiRenderer.h"

#include "engine/platform/sdl/Gl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/sdl/FrameDigest.h"
#include "engine/platform/sdl/FrameScene.h"
#include "engine/platform/sdl/ParticleRenderer.h"
#include "engine/platform/sdl/SceneRenderer.h"
#include "engine/platform/sdl/SpriteCache.h"
#include "engine/platform/sdl/TextRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdl {

namespace {

// Turns canvases into quads and draws them in the order they were added. AddImage and AddText
// append to quads_, EndBatch turns each quad into four vertices holding the attributes below, and
// DrawBatch merges neighbouring quads into draw calls. BeginFrame comes first, then all the
// Prepare calls, then the Submit calls, since the first draw uploads the vertices of the whole
// frame. Positions reach this shader already in world or pixel space, so one matrix per batch is
// enough. The attribute locations must agree with those set in Init.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aMode;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vMode;
void main() {
    vLocal = aLocal;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vMode = aMode;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Output is premultiplied; the vertex colour comes premultiplied too. A software rasteriser pays
// for every branch of a shader, so rounding and filling are compiled in only where asked for
// (ROUNDED, FILLED). Fills: 0 horizontal, 1 vertical, 2..4 radial over 90, 180 and 360 degrees,
// each from its origin; the radial sweeps are measured clockwise from a start direction.
const char* kFragment = R"(
precision highp float;
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vMode;
uniform sampler2D uTexture;
out vec4 fragColor;

#if defined(ROUNDED) || defined(FILLED)
float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
#endif

#ifdef FILLED
float ClockwiseAngle(vec2 from, vec2 to) {
    float a = -atan(from.x * to.y - from.y * to.x, dot(from, to));
    return a < 0.0 ? a + 6.28318530718 : a;
}

bool Shown(vec2 p, vec2 size, float amount, int method, int origin, bool clockwise) {
    if (amount >= 1.0) return true;
    if (amount <= 0.0) return false;
    vec2 q = p / max(size, vec2(1e-6));
    if (method == 0) return origin == 0 ? q.x <= amount : q.x >= 1.0 - amount;
    if (method == 1) return origin == 0 ? q.y <= amount : q.y >= 1.0 - amount;
    vec2 center;
    vec2 start;
    float sweep;
    if (method == 2) {
        sweep = 1.57079632679;
        if (origin == 0) { center = vec2(0.0, 0.0); start = vec2(0.0, 1.0); }
        else if (origin == 1) { center = vec2(0.0, 1.0); start = vec2(1.0, 0.0); }
        else if (origin == 2) { center = vec2(1.0, 1.0); start = vec2(0.0, -1.0); }
        else { center = vec2(1.0, 0.0); start = vec2(-1.0, 0.0); }
    } else if (method == 3) {
        sweep = 3.14159265359;
        if (origin == 0) { center = vec2(0.5, 0.0); start = vec2(-1.0, 0.0); }
        else if (origin == 1) { center = vec2(0.0, 0.5); start = vec2(0.0, 1.0); }
        else if (origin == 2) { center = vec2(0.5, 1.0); start = vec2(1.0, 0.0); }
        else { center = vec2(1.0, 0.5); start = vec2(0.0, -1.0); }
    } else {
        sweep = 6.28318530718;
        center = vec2(0.5);
        if (origin == 0) start = vec2(0.0, -1.0);
        else if (origin == 1) start = vec2(1.0, 0.0);
        else if (origin == 2) start = vec2(0.0, 1.0);
        else start = vec2(-1.0, 0.0);
    }
    float a = ClockwiseAngle(start, q - center);
    return clockwise ? a <= amount * sweep : a >= (1.0 - amount) * sweep;
}
#endif

void main() {
    vec4 t = texture(uTexture, vUv);
    // A text's underlay takes the shape of the glyphs and the colour of the vertex.
    vec4 color = mix(t, t.aaaa, vMode.w) * vColor;
#if defined(ROUNDED) || defined(FILLED)
    vec2 size = vShape.xy;
    if (vShape.z > 0.0) {
        float r = min(vShape.z, 0.5 * min(size.x, size.y));
        float d = RoundBox(vLocal - 0.5 * size, 0.5 * size, r);
        color *= clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
    }
#endif
#ifdef FILLED
    if (!Shown(vLocal, size, vShape.w, int(vMode.x + 0.5), int(vMode.y + 0.5), vMode.z > 0.5)) discard;
#endif
    fragColor = color;
}
)";

// The numbers are the ones Shown compares against in the fragment shader, so both sides must
// change together. VariantOf also reads any value from 0 up as a fill.
int MethodIndex(Image::FillMethod method) {
    switch (method) {
        case Image::FillMethod::Horizontal:
            return 0;
        case Image::FillMethod::Vertical:
            return 1;
        case Image::FillMethod::Radial90:
            return 2;
        case Image::FillMethod::Radial180:
            return 3;
        case Image::FillMethod::Radial360:
            return 4;
    }
    return 4;
}

// 0 is the top row, 1 the middle and 2 the bottom. Local y points up, so AddText aligns row 0 to
// the rect's yMax; the default branch takes the lower alignments.
int Row(Text::Alignment a) {
    switch (a) {
        case Text::Alignment::UpperLeft:
        case Text::Alignment::UpperCenter:
        case Text::Alignment::UpperRight:
            return 0;
        case Text::Alignment::MiddleLeft:
        case Text::Alignment::MiddleCenter:
        case Text::Alignment::MiddleRight:
            return 1;
        default:
            return 2;
    }
}

int Column(Text::Alignment a) {
    switch (a) {
        case Text::Alignment::UpperLeft:
        case Text::Alignment::MiddleLeft:
        case Text::Alignment::LowerLeft:
            return 0;
        case Text::Alignment::UpperCenter:
        case Text::Alignment::MiddleCenter:
        case Text::Alignment::LowerCenter:
            return 1;
        default:
            return 2;
    }
}

// Column c of the matrix is where local axis c ends up in world space, so its length is the scale
// along that axis. AddText measures pixels per unit from it.
Vector3 Column3(const Matrix4x4& m, int c) {
    return {m(0, c), m(1, c), m(2, c)};
}

// A text scaled by its own transforms (a praise popping in, a label punched) is drawn by scaling
// one raster, not rasterised anew at every size it passes: the raster is made at the size the
// text has unscaled, or, scaled up beyond a pop's overshoot, at steps of an octave above it. An
// overshoot (at most a fifth here) magnifies the unscaled raster for a few frames: rasterising it
// at twice the size would cost four times the memory, held beside the unscaled one.
constexpr float kMagnifiedRasterLimit = 1.25f;

// Divides the text's own scale out of the requested density, then adds back whole octaves if the
// scale is above the limit. At 2.4 pixels per unit and a scale of 1.2 the raster is made at 2. At
// 6 pixels per unit and a scale of 3 the unscaled density is 2, log2(3) rounds up to 2, and the
// raster is made at 2 * 4 = 8.
float RasterPixelsPerUnit(const Text& text, float pixelsPerUnit) {
    const Canvas* canvas = text.gameObject().GetComponentInParent<Canvas>();
    // The walk stops before the root canvas, so that canvas's scale stays in the density. Without
    // a canvas it runs to the topmost parent.
    const Transform* root = canvas != nullptr ? &canvas->rootCanvas()->transform() : nullptr;
    float chain = 1;
    for (const Transform* t = &text.transform(); t != nullptr && t != root; t = t->parent()) {
        Vector3 s = t->localScale();
        chain *= std::max(std::fabs(s.x), std::fabs(s.y));
    }
    // Written as a negated comparison so that a NaN scale also leaves here, along with a scale
    // near zero that would blow up the division below. A scale of about 1 returns the density
    // unchanged.
    if (!(chain > 1e-4f) || std::fabs(chain - 1.0f) < 1e-4f)
        return pixelsPerUnit;
    float unscaled = pixelsPerUnit / chain;
    return chain <= kMagnifiedRasterLimit ? unscaled : unscaled * std::exp2(std::ceil(std::log2(chain)));
}

}  // namespace

// Needs the GL context that made these objects to be current still.
UiRenderer::~UiRenderer() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteTextures(1, &whiteTexture_);
}

// Stops at the first program that fails to build, before any buffer or texture is made, so nothing
// may be drawn after a false return.
bool UiRenderer::Init(const ProgramCache& cache, std::string* error) {
    // programs_ is indexed by Variant, so both arrays must list their entries in the order of that
    // enum.
    const char* defines[kVariants] = {"", "#define ROUNDED\n", "#define FILLED\n"};
    const char* names[kVariants] = {"ui", "ui rounded", "ui filled"};
    for (int v = 0; v < kVariants; ++v) {
        // GLSL requires the version line first, so the define goes between it and the body. FILLED
        // alone also compiles the rounding in, as the shader's guards accept either define; a
        // filled image can therefore have round corners.
        std::string fragment = std::string("#version 300 es\n") + defines[v] + kFragment;
        Program& program = programs_[v];
        if (!program.shader.Build(names[v], kVertex, fragment.c_str(), cache, error))
            return false;
        program.viewProjection = program.shader.Uniform("uViewProjection");
        program.texture = program.shader.Uniform("uTexture");
    }

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array must be bound first: it records the index buffer binding and, through each
    // attribute pointer call, the vertex buffer bound at that moment. DrawBatch then only has to
    // bind the vertex array.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const GLsizei stride = sizeof(Vertex);
    auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, local));
    attribute(2, 2, offsetof(Vertex, uv));
    attribute(3, 4, offsetof(Vertex, color));
    attribute(4, 4, offsetof(Vertex, shape));
    attribute(5, 4, offsetof(Vertex, mode));
    glBindVertexArray(0);

    // Quads without a texture sample this white texel, which leaves just their vertex colour.
    // Solid and pictured quads can so share the same shaders.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter reads mipmaps, and this texture has only one level. Without
    // this line it would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Appends the quad directly, or, when the graphic has active mesh effects, builds a mesh, lets
// them edit it and reads quads back. `quad` carries the premultiplied colour for the direct way
// and `color` the straight one for the mesh, so callers must pass the same colour in both forms.
// The corners in `quad` must come without `snap`, which is added here on either way.
void UiRenderer::Emit(const Graphic& graphic, const Quad& quad, const Rect& local, Color color,
                      const Matrix4x4& world, Vector3 snap) {
    bool effects = false;
    for (const auto& c : graphic.gameObject().components()) {
        if (auto* effect = dynamic_cast<const BaseMeshEffect*>(c.get());
            effect != nullptr && effect->IsActive()) {
            effects = true;
            break;
        }
    }
    if (!effects) {
        Quad q = quad;
        for (Vector3& corner : q.corners) corner += snap;
        quads_.push_back(q);
        return;
    }
    // Two triangles over the rect: bottom-left, top-left, top-right, top-right, bottom-right,
    // bottom-left.
    const Vector2 corners[6] = {{local.xMin(), local.yMin()}, {local.xMin(), local.yMax()},
                                {local.xMax(), local.yMax()}, {local.xMax(), local.yMax()},
                                {local.xMax(), local.yMin()}, {local.xMin(), local.yMin()}};
    const Vector2 uvs[6] = {{quad.uvMin.x, quad.uvMin.y}, {quad.uvMin.x, quad.uvMax.y},
                            {quad.uvMax.x, quad.uvMax.y}, {quad.uvMax.x, quad.uvMax.y},
                            {quad.uvMax.x, quad.uvMin.y}, {quad.uvMin.x, quad.uvMin.y}};
    // mesh_ is a member only to keep its memory between calls; its content means nothing once Emit
    // returns.
    mesh_.clear();
    for (int i = 0; i < 6; ++i) {
        UIVertex v;
        v.position = {corners[i].x, corners[i].y, 0};
        v.color = Color32(color);
        v.uv0 = uvs[i];
        v.shapeOnly = quad.underlay;
        mesh_.push_back(v);
    }
    // Effects run in component order, each on the mesh the previous one left. They may add
    // triangles, for instance a copy of the graphic to lie under it.
    for (const auto& c : graphic.gameObject().components()) {
        if (auto* effect = dynamic_cast<BaseMeshEffect*>(c.get()); effect != nullptr && effect->IsActive())
            effect->ModifyMesh(mesh_);
    }
    // Every six vertices make one quad, so 12 vertices give two, and a remainder of fewer than six
    // is dropped. Effects must keep the vertex order used above. Texture, uvs, size, radius and
    // fill come from `quad`; the mesh supplies positions, colour and the underlay flag.
    for (std::size_t i = 0; i + 5 < mesh_.size(); i += 6) {
        Quad q = quad;
        const UIVertex* v = &mesh_[i];
        // Vertices 3 and 5 repeat the top-right and bottom-left corners. Taking 0, 1, 2 and 4
        // gives bottom-left, top-left, top-right, bottom-right, the corner order EndBatch expects.
        const UIVertex* order[4] = {&v[0], &v[1], &v[2], &v[4]};
        for (int k = 0; k < 4; ++k) q.corners[k] = world.MultiplyPoint3x4(order[k]->position) + snap;
        // A quad has one colour, so the first vertex speaks for all six. Mesh colours are straight
        // and are premultiplied on the next line to suit the blending.
        Color c = v[0].color.ToColor();
        q.color = Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        q.underlay = v[0].shapeOnly;
        quads_.push_back(q);
    }
}

void UiRenderer::AddImage(const Image& image, const Matrix4x4& world) {
    const RectTransform* rt = image.rectTransform();
    if (rt == nullptr)
        return;
    Rect r = rt->rect();
    float alpha = image.inheritedAlpha();
    // Leaves before the sprite lookup, so an invisible image does not ask the cache for its
    // picture. The positive height also makes the aspect division below valid.
    if (r.width <= 0 || r.height <= 0 || alpha <= 0.002f)
        return;
    // A runtime sprite wins over a named one. With neither, the sprite stays null and the image is
    // drawn as a solid colour.
    const SpriteCache::Sprite* sprite = image.runtimeSprite != nullptr ? sprites_.Get(*image.runtimeSprite)
                                        : image.sprite.empty()         ? nullptr
                                                                       : sprites_.Get(image.sprite);
    // Shrinks the rect to the sprite's proportions and centres it. A 200 by 100 rect with a square
    // sprite becomes 100 wide and moves right by 50. This happens before the quad is built, so
    // rounding and filling follow the fitted picture and not the full rect.
    if (sprite != nullptr && image.preserveAspect && sprite->width > 0 && sprite->height > 0) {
        float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    Quad q;
    q.corners[0] = world.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
    q.corners[1] = world.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
    q.corners[2] = world.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
    q.corners[3] = world.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
    q.size = {r.width, r.height};
    q.color = Color(image.color.r * alpha, image.color.g * alpha, image.color.b * alpha, alpha);
    // Corners round solid and pictured images alike (a gradient button keeps its shape).
    q.radius = image.cornerRadius;
    if (sprite != nullptr) {
        q.texture = sprite->texture;
        q.uvMin = sprite->uvMin;
        q.uvMax = sprite->uvMax;
    }
    // An empty fill adds no quad at all. A full one keeps its fill values, but VariantOf then
    // picks a cheaper shader. As an example of a partial one, Radial360 from origin 0, clockwise
    // at 0.25, starts straight down and shows the lower-left quarter.
    if (image.type == Image::Type::Filled) {
        if (image.fillAmount() <= 0)
            return;
        q.fillMethod = MethodIndex(image.fillMethod);
        q.fillOrigin = image.fillOrigin;
        q.clockwise = image.fillClockwise;
        q.fillAmount = image.fillAmount();
    }
    Emit(image, q, r, Color(image.color.r, image.color.g, image.color.b, alpha), world);
}

// Finds how many screen pixels a local unit covers, fetches a raster for that density, and places
// its inked part in the rect by the alignment. Only numbers and the texture name are copied from
// the block, so no pointer to it outlives the call.
void UiRenderer::AddText(const Text& text, const Matrix4x4& world, const PixelScale& scale) {
    const RectTransform* rt = text.rectTransform();
    if (text_ == nullptr || rt == nullptr || text.text.empty())
        return;
    float alpha = text.inheritedAlpha();
    if (alpha <= 0.002f)
        return;
    Rect r = rt->rect();
    Vector3 origin = world.MultiplyPoint3x4({r.center().x, r.center().y, 0});
    Vector3 axisX = Column3(world, 0), axisY = Column3(world, 1);
    float pixelsPerUnit = 0;
    // On a screen canvas a world unit is a pixel, so the axis lengths are the density. In the
    // world it is measured by projecting the rect's centre and the points one local unit away, so
    // under perspective it is exact only near the centre. The larger axis counts, so neither
    // direction gets too few pixels.
    if (scale.screenSpace) {
        pixelsPerUnit = std::max(axisX.magnitude(), axisY.magnitude());
    } else {
        if (scale.camera == nullptr)
            return;
        Vector3 at = scale.camera->WorldToScreenPoint(origin);
        if (at.z <= 0)
            return;
        Vector3 dx = scale.camera->WorldToScreenPoint(origin + axisX) - at;
        Vector3 dy = scale.camera->WorldToScreenPoint(origin + axisY) - at;
        pixelsPerUnit = std::max(Vector2(dx.x, dx.y).magnitude(), Vector2(dy.x, dy.y).magnitude());
    }
    const TextRenderer::Block* block = text_->Get(text, RasterPixelsPerUnit(text, pixelsPerUnit));
    if (block == nullptr)
        return;
    // All sizes from here on use the block's own density, which may differ from the one on screen
    // when the text is scaled.
    float rs = block->pixelsPerUnit;
    float stroke = static_cast<float>(block->outlinePixels) / rs;
    // The alignment places the glyph box without its stroke, so adding an outline does not shift
    // the text. A raster 104 pixels wide with a 2 pixel outline at 2 pixels per unit has a stroke
    // of 1 and an inner width of 50. Centred in a rect from 0 to 100 it starts at 25, and the
    // raster, stroke included, at 24.
    float innerW = static_cast<float>(block->widthPixels) / rs - 2 * stroke;
    float innerH = static_cast<float>(block->heightPixels) / rs - 2 * stroke;
    int column = Column(text.alignment), row = Row(text.alignment);
    float x0 = column == 0 ? r.x : column == 1 ? r.x + (r.width - innerW) * 0.5f : r.xMax() - innerW;
    float y0 = row == 0 ? r.yMax() - innerH : row == 1 ? r.y + (r.height - innerH) * 0.5f : r.y;
    x0 -= stroke;
    y0 -= stroke;
    // The texture holds only the raster's inked part; rows count down from its top.
    float h = static_cast<float>(block->heightPixels) / rs;
    x0 += static_cast<float>(block->inkX) / rs;
    // Turns the ink box's bottom edge, counted down from the raster's top, into a height above the
    // raster's bottom. With 44 rows, inkY 4, inkHeight 30 and 2 pixels per unit that is 22 - 17 =
    // 5 units. Only after this may `h` change from the raster's height to the ink's.
    y0 += h - static_cast<float>(block->inkY + block->inkHeight) / rs;
    float w = static_cast<float>(block->inkWidth) / rs;
    h = static_cast<float>(block->inkHeight) / rs;

    // Unscaled, unrotated screen text lands on whole pixels so it stays crisp.
    Vector3 snap;
    bool upright = std::fabs(world(1, 0)) < 1e-4f && std::fabs(world(0, 1)) < 1e-4f;
    // Snapping helps only where one raster pixel covers one screen pixel, so a text drawn from a
    // raster of another density is left where it is. A corner at x 10.3 gets a snap of -0.3, and
    // adding the same shift to every corner keeps the size.
    if (scale.screenSpace && upright && std::fabs(pixelsPerUnit - rs) < 1e-3f) {
        Vector3 at = world.MultiplyPoint3x4({x0, y0, 0});
        snap = {std::round(at.x) - at.x, std::round(at.y) - at.y, 0};
    }
    auto place = [&](Vector2 offset, Quad& q) {
        float ax = x0 + offset.x, ay = y0 + offset.y;
        q.corners[0] = world.MultiplyPoint3x4({ax, ay, 0}) + snap;
        q.corners[1] = world.MultiplyPoint3x4({ax, ay + h, 0}) + snap;
        q.corners[2] = world.MultiplyPoint3x4({ax + w, ay + h, 0}) + snap;
        q.corners[3] = world.MultiplyPoint3x4({ax + w, ay, 0}) + snap;
        q.size = {w, h};
        q.texture = block->texture;
    };
    // Pushed before the text's own quad so that it is drawn beneath it. It does not pass through
    // Emit, so mesh effects leave it alone and `place` has to add the snap itself.
    if (text.underlayEnabled) {
        Quad shadow;
        place(text.underlayOffset, shadow);
        shadow.underlay = true;
        float a = text.underlayColor.a * alpha;
        shadow.color = Color(text.underlayColor.r * a, text.underlayColor.g * a, text.underlayColor.b * a, a);
        quads_.push_back(shadow);
    }
    Quad q;
    q.size = {w, h};
    q.texture = block->texture;
    // The texture already holds the text's colours, premultiplied, so the vertex colour only fades
    // it: all four channels carry the alpha.
    q.color = Color(alpha, alpha, alpha, alpha);
    Rect local{x0, y0, w, h};
    q.corners[0] = world.MultiplyPoint3x4({local.xMin(), local.yMin(), 0});
    q.corners[1] = world.MultiplyPoint3x4({local.xMin(), local.yMax(), 0});
    q.corners[2] = world.MultiplyPoint3x4({local.xMax(), local.yMax(), 0});
    q.corners[3] = world.MultiplyPoint3x4({local.xMax(), local.yMin(), 0});
    Emit(text, q, local, Color(1, 1, 1, alpha), world, snap);
}

// The order of graphics_ is the painting order and must be kept as quads are appended. Graphics
// that are neither an image nor a text add nothing.
void UiRenderer::AddGraphics(const Canvas& canvas, FrameScene& scene, const PixelScale& scale) {
    canvas.GraphicsInDrawOrder(graphics_);
    for (const Graphic* graphic : graphics_) {
        const Matrix4x4& world = scene.WorldOf(graphic->transform());
        if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            AddImage(*image, world);
        } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            AddText(*text, world, scale);
        }
    }
}

// The fill test must come first, since the filled shader also rounds corners but the rounded one
// cannot fill. With a radius of 8, a fill of 0.5 gives kFilled and a fill of 1 gives kRounded.
UiRenderer::Variant UiRenderer::VariantOf(const Quad& quad) {
    if (quad.fillMethod >= 0 && quad.fillAmount < 1.0f)
        return kFilled;
    return quad.radius > 0 ? kRounded : kPlain;
}

// These lists are cleared together because batches refer to quads and discs by index. The index
// buffer's capacity is kept, as its content is the same for any frame.
void UiRenderer::BeginFrame() {
    quads_.clear();
    vertices_.clear();
    batches_.clear();
    discs_.clear();
    nextWorldBatch_ = 0;
    uploaded_ = false;
}

// Closes a batch over the quads from `firstQuad` to the end. Vertices are appended in step with
// quads_, so quad i owns vertices 4i to 4i + 3; the shared index buffer depends on this, and no
// quad may be skipped. An empty canvas still gets a batch.
void UiRenderer::EndBatch(std::size_t firstQuad, const Matrix4x4& viewProjection, bool flatten, bool world) {
    for (std::size_t i = firstQuad; i < quads_.size(); ++i) {
        const Quad& q = quads_[i];
        const float locals[4][2] = {{0, 0}, {0, q.size.y}, {q.size.x, q.size.y}, {q.size.x, 0}};
        // Textures keep their first row at the top of the picture.
        const float uvs[4][2] = {
            {q.uvMin.x, q.uvMax.y}, {q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}};
        for (int c = 0; c < 4; ++c) {
            Vertex v;
            v.position[0] = q.corners[c].x;
            v.position[1] = q.corners[c].y;
            // Screen batches use a projection with a depth range of only -1 to 1, so a graphic
            // moved further along z would be clipped if its z were kept.
            v.position[2] = flatten ? 0.0f : q.corners[c].z;
            v.local[0] = locals[c][0];
            v.local[1] = locals[c][1];
            v.uv[0] = uvs[c][0];
            v.uv[1] = uvs[c][1];
            v.color[0] = q.color.r;
            v.color[1] = q.color.g;
            v.color[2] = q.color.b;
            v.color[3] = q.color.a;
            // Shape and mode are equal on all four vertices, so interpolation leaves them constant
            // over the quad. The shader limits the radius to half the shorter side: a radius of 30
            // on a 40 by 20 quad acts as 10.
            v.shape[0] = q.size.x;
            v.shape[1] = q.size.y;
            v.shape[2] = q.radius;
            v.shape[3] = q.fillAmount;
            v.mode[0] = static_cast<float>(q.fillMethod);
            v.mode[1] = static_cast<float>(q.fillOrigin);
            v.mode[2] = q.clockwise ? 1.0f : 0.0f;
            v.mode[3] = q.underlay ? 1.0f : 0.0f;
            vertices_.push_back(v);
        }
    }
    Batch batch;
    batch.firstQuad = firstQuad;
    batch.quadCount = quads_.size() - firstQuad;
    batch.viewProjection = viewProjection;
    batch.world = world;
    batches_.push_back(batch);
}

// Adds exactly one batch per call, even for a canvas with nothing to draw, because SubmitWorld
// uses up one per call.
void UiRenderer::PrepareWorld(const Canvas& canvas, FrameScene& scene, const CameraView& view,
                              const Camera& camera) {
    std::size_t first = quads_.size();
    AddGraphics(canvas, scene, {false, &camera});
    EndBatch(first, view.viewProjection, false, true);
}

// The projection maps one world unit to one pixel with the origin at the bottom left. Canvases are
// painted in the order of the list, each in its own batch.
void UiRenderer::PrepareScreen(const std::vector<const Canvas*>& canvases, FrameScene& scene, int widthPixels,
                               int heightPixels) {
    Matrix4x4 pixels =
        Matrix4x4::Ortho(0, static_cast<float>(widthPixels), 0, static_cast<float>(heightPixels), -1, 1);
    for (const Canvas* canvas : canvases) {
        std::size_t first = quads_.size();
        AddGraphics(*canvas, scene, {true, nullptr});
        EndBatch(first, pixels, true, false);
        Batch& batch = batches_.back();
        batch.firstDisc = discs_.size();
        // Particles are stored with the batch of their root canvas, so they appear above that
        // canvas's graphics and below the next canvas.
        for (const FrameScene::ScreenParticles& entry : scene.screenParticles()) {
            if (entry.rootCanvas != canvas)
                continue;
            const Transform& t = entry.system->transform();
            ParticleRenderer::Gather(*entry.system, scene.WorldOf(t), std::fabs(t.lossyScale().x), discs_);
        }
        for (std::size_t i = batch.firstDisc; i < discs_.size(); ++i) discs_[i].center.z = 0;
        batch.discCount = discs_.size() - batch.firstDisc;
    }
}

// Feeds in what the draw calls depend on. Textures are added apart from the vertices because a
// vertex does not hold its texture; the shader variant follows from the shape and mode values
// already in it. A new quad or batch field that changes the drawing without reaching a vertex must
// be added here too.
void UiRenderer::Digest(FrameDigest& digest) const {
    digest.AddAll(vertices_);
    digest.Add(quads_.size());
    for (const Quad& q : quads_) digest.Add(q.texture);
    digest.Add(batches_.size());
    for (const Batch& b : batches_) {
        digest.Add(b.viewProjection);
        digest.Add(b.firstQuad);
        digest.Add(b.quadCount);
        digest.Add(b.firstDisc);
        digest.Add(b.discCount);
        digest.Add(b.world);
    }
    digest.AddAll(discs_);
}

int UiRenderer::DrawBatch(const Batch& batch) {
    if (batch.quadCount == 0)
        return 0;
    // The first batch with quads uploads the vertices of every batch in the frame; later batches
    // only draw their range. Quads added after that would not reach the GPU until the next frame.
    if (!uploaded_) {
        uploaded_ = true;
        if (indexQuads_ < quads_.size()) {
            // Capacity at least doubles, so a slowly growing interface does not rebuild the
            // indices each frame: with room for 100 quads, 130 quads make room for 200.
            indexQuads_ = std::max<std::size_t>(quads_.size(), indexQuads_ * 2);
            std::vector<std::uint32_t> indices(indexQuads_ * 6);
            for (std::size_t i = 0; i < indexQuads_; ++i) {
                auto base = static_cast<std::uint32_t>(i * 4);
                const std::uint32_t pattern[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
                std::copy(pattern, pattern + 6, indices.begin() + static_cast<std::ptrdiff_t>(i * 6));
            }
            // The index buffer binding belongs to the vertex array, so this bind is what directs
            // the upload below to the right buffer.
            glBindVertexArray(vertexArray_);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                         GL_STATIC_DRAW);
        }
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
    }
    // Uniforms belong to a program, so every variant gets the matrix now and the loop below can
    // switch freely. It also leaves the last program in use, which is why `bound` starts at a
    // value that matches no variant.
    for (Program& program : programs_) {
        program.shader.Use();
        glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, batch.viewProjection.data());
        glUniform1i(program.texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    int calls = 0;
    std::size_t start = batch.firstQuad, stop = batch.firstQuad + batch.quadCount;
    int bound = -1;
    // Merges only neighbours with the same texture and variant, because reordering blended quads
    // would change the picture. Textures A, A, B, A make three calls, not two.
    while (start < stop) {
        unsigned texture = quads_[start].texture != 0 ? quads_[start].texture : whiteTexture_;
        Variant variant = VariantOf(quads_[start]);
        std::size_t end = start + 1;
        while (end < stop && (quads_[end].texture != 0 ? quads_[end].texture : whiteTexture_) == texture &&
               VariantOf(quads_[end]) == variant) {
            ++end;
        }
        if (bound != variant) {
            programs_[variant].shader.Use();
            bound = variant;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        // The offset is in bytes: a run starting at quad 10 begins at 10 * 6 * 4 = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(start * 6 * sizeof(std::uint32_t)));
        ++calls;
        start = end;
    }
    glBindVertexArray(0);
    return calls;
}

// Paints the screen batches in order with no depth test, so later canvases cover earlier ones.
// Blending and depth writes are put back to off and on at the end.
int UiRenderer::SubmitScreen() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    int calls = 0;
    for (const Batch& batch : batches_) {
        if (batch.world)
            continue;
        // Set anew for every batch, since the discs of the previous one switch to another blend
        // function.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        calls += DrawBatch(batch);
        if (batch.discCount > 0) {
            // Disc colours are blended as straight, not premultiplied, while the alpha channel
            // still adds up coverage. A disc of alpha 0.5 over a target alpha of 0.5 gives 0.5 +
            // 0.25 = 0.75; weighting the source alpha by itself would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Draw takes a whole list, so this batch's range is copied out into a member that
            // keeps its memory.
            screenDiscs_.assign(
                discs_.begin() + static_cast<std::ptrdiff_t>(batch.firstDisc),
                discs_.begin() + static_cast<std::ptrdiff_t>(batch.firstDisc + batch.discCount));
            calls +=
                particles_.Draw(screenDiscs_, batch.viewProjection, Vector3::right(), Vector3::up(), 0.45f);
        }
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return calls;
}

// Draws one world canvas per call and returns 0 once none are left, so the caller must make its
// calls in the order of its PrepareWorld calls. Blending stays on and depth writes stay off
// afterwards; whatever is drawn next must set its own state.
int UiRenderer::SubmitWorld() {
    // World canvases are drawn in the order they were prepared in.
    while (nextWorldBatch_ < batches_.size() && !batches_[nextWorldBatch_].world) ++nextWorldBatch_;
    if (nextWorldBatch_ >= batches_.size())
        return 0;
    const Batch& batch = batches_[nextWorldBatch_++];
    // Nearer scene geometry hides the canvas, but the canvas writes no depth, so its overlapping
    // quads do not reject one another. With culling off it is visible from behind as well.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return DrawBatch(batch);
}

}  // namespace engine::sdl

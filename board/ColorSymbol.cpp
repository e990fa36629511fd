// Choosing, inking and placing the colour-blind marks.
#include "board/ColorSymbol.h"

#include "board/SettingsScript.h"
#include "data/ColorSymbols.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/ColorScience.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "framework/Preferences.h"

namespace {

// Shows a mark for a stickman's colour when colour-blind mode is on and that colour has a symbol.
// SetColor and Awake run ApplyLook, which sets a text glyph at once but only flags a mesh as
// stale, and then Refresh, which shapes a stale mesh just before showing it. While a mesh mark is
// shown, LateUpdate keeps it facing the camera. RefreshAll applies a changed preference to the
// marks in the world.
constexpr float kMarkDepth = 0.03f;
const engine::Color kLightInk(1, 1, 1);
const engine::Color kDarkInk(0.1f, 0.11f, 0.2f);

// Whichever ink stands out more from the colour it sits on.
engine::Color InkFor(engine::Color body) {
    // On a white body the light ink has a contrast of 1, so the dark one wins; on black the light
    // one does. A tie goes to the light ink.
    return engine::ColorScience::ContrastRatio(kLightInk, body) >=
                   engine::ColorScience::ContrastRatio(kDarkInk, body)
               ? kLightInk
               : kDarkInk;
}

engine::MaterialPtr InkMaterial(engine::Color ink) {
    // Lit a little and lifted by emission, so the ink reads the same whichever way the light falls.
    static engine::MaterialPtr light, dark;
    // Two materials serve all marks and are made on first use, so changing one would change every
    // mark with that ink.
    engine::MaterialPtr& m = ink == kLightInk ? light : dark;
    if (m == nullptr) {
        m = engine::Material::Create(ink == kLightInk ? "Symbol light ink" : "Symbol dark ink", ink * 0.7f);
        m->emissionColor = ink * 0.35f;
        m->smoothness = 0.1f;
    }
    return m;
}

const ColorData* DataOf(Colors color) {
    if (SettingsScript::instance == nullptr)
        return nullptr;
    for (const ColorData& d : SettingsScript::instance->colorDatas) {
        if (d.color == color)
            return &d;
    }
    return nullptr;
}

engine::Color BodyOf(const ColorData& data) {
    // A colour without a material counts as white and so gets the dark ink.
    return data.stickmanMat != nullptr ? data.stickmanMat->color : engine::Color::white();
}

}  // namespace

void ColorSymbol::Awake() {
    // Marks built with the scene learn their look once the catalog is up.
    awake_ = true;
    ApplyLook();
    Refresh();
}

void ColorSymbol::SetColor(Colors color) {
    color_ = color;
    // Before Awake the colour is only stored; Awake then applies it.
    if (!awake_)
        return;
    ApplyLook();
    Refresh();
}

void ColorSymbol::ApplyLook() {
    const ColorData* data = color_ == Colors::NULL_ ? nullptr : DataOf(color_);
    if (data != nullptr && !data->symbol.empty()) {
        // A mesh mark is shaped when first shown: colour-blind mode is off for most players.
        meshStale_ = renderer != nullptr;
        if (glyph != nullptr) {
            glyph->text = std::string(ColorSymbols::Glyph(data->symbol));
            glyph->color = InkFor(BodyOf(*data));
        }
    }
}

void ColorSymbol::ShapeMesh() {
    // Cleared first, so a colour without a symbol is not tried again at each Refresh.
    meshStale_ = false;
    const ColorData* data = color_ == Colors::NULL_ ? nullptr : DataOf(color_);
    if (data == nullptr || data->symbol.empty())
        return;
    renderer->mesh = engine::Mesh::Prism(ColorSymbols::Outline(data->symbol), kMarkDepth);
    renderer->SetMaterial(InkMaterial(InkFor(BodyOf(*data))));
}

bool ColorSymbol::shown() const {
    if (!StandardAssets::Preferences::Current().colorBlindMode || color_ == Colors::NULL_)
        return false;
    const ColorData* data = DataOf(color_);
    return data != nullptr && !data->symbol.empty();
}

void ColorSymbol::Refresh() {
    if (mark == nullptr)
        return;
    bool show = shown();
    // Shaping comes before activation, so the mark never appears with the previous colour's shape.
    if (show && meshStale_)
        ShapeMesh();
    if (mark->activeSelf() != show)
        mark->SetActive(show);
    if (show && renderer != nullptr) {
        mark->transform().SetLocalScale(engine::Vector3::one() * size);
        SetLateUpdating(true);
    }
}

void ColorSymbol::LateUpdate() {
    if (renderer == nullptr || mark == nullptr || !mark->activeSelf()) {
        SetLateUpdating(false);  // a hidden mark costs the frame nothing until Refresh shows it
        return;
    }
    engine::Camera* cam = engine::Camera::main();
    if (cam == nullptr)
        return;
    engine::Quaternion facing = cam->transform().rotation();
    // Subtracting the camera's forward direction brings the mark `towardCamera` units nearer the
    // viewer, in front of the body.
    mark->transform().SetPosition(transform().position() -
                                  (facing * engine::Vector3::forward()) * towardCamera);
    mark->transform().SetRotation(facing);
}

void ColorSymbol::RefreshAll() {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        // Objects already due for destruction are passed over.
        if (o == nullptr || o->destroyRequested())
            continue;
        if (auto* symbol = o->GetComponent<ColorSymbol>())
            symbol->Refresh();
    }
}

// Template building blocks.
#include "scenes/TemplateParts.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayer.h"
#include "framework/TextScript.h"

namespace parts {

using engine::Color;
using engine::Vector3;

// Builds the child objects and shared materials that templates are put together from. Node creates
// an object and sets its local position, rotation and scale; Mesh, Burst and the canvas of Label
// start from it and then add their own components, so a change to placement in Node reaches those
// three too. Prop and Paint hand out materials from static caches that last until the program
// ends, so callers that ask for the same name and colour share one material and see each other's
// changes to it.
engine::GameObject* Node(const std::string& name, engine::Transform* parent, Vector3 position, Vector3 euler,
                         Vector3 scale) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalRotation(engine::Quaternion::Euler(euler));
    go->transform().SetLocalScale(scale);
    return go;
}

engine::MeshRenderer* Mesh(const std::string& name, engine::Transform* parent, engine::MeshPtr mesh,
                           engine::MaterialPtr material, Vector3 position, Vector3 euler, Vector3 scale) {
    engine::GameObject* go = Node(name, parent, position, euler, scale);
    return go->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

engine::Text* Label(const std::string& name, engine::Transform* parent, Vector3 position, Vector3 euler,
                    const std::string& text, float worldHeight, Color color, Color outline) {
    // 100 canvas units per world unit keeps font sizes in familiar pixel-like numbers.
    constexpr float kUnitsPerWorld = 100.0f;
    // Shrinking the canvas to 1/100 makes 100 of its units measure one unit in the parent's space,
    // so the sizes below must be multiplied by the same constant to come out `worldHeight` tall.
    engine::GameObject* canvasObject =
        Node(name + " Canvas", parent, position, euler, Vector3::one() / kUnitsPerWorld);
    canvasObject->SetLayer(engine::kUiLayer);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    auto* canvasRect = canvasObject->AddComponent<engine::RectTransform>();
    canvasRect->SetSizeDelta({worldHeight * kUnitsPerWorld * 3, worldHeight * kUnitsPerWorld});
    engine::GameObject* textObject = engine::GameObject::Create(name, &canvasObject->transform());
    // The layer is set on each object separately: the text is created without Node's help and is
    // given its own.
    textObject->SetLayer(engine::kUiLayer);
    auto* rect = textObject->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({worldHeight * kUnitsPerWorld * 3, worldHeight * kUnitsPerWorld});
    auto* label = textObject->AddComponent<engine::Text>();
    label->text = text;
    // A `worldHeight` of 0.5 gives a rect 50 units tall and 150 wide and a font size of 40; the
    // cast drops any fraction.
    label->fontSize = static_cast<int>(worldHeight * kUnitsPerWorld * 0.8f);
    label->alignment = engine::Text::Alignment::MiddleCenter;
    label->color = color;
    label->outlineEnabled = true;
    label->outlineColor = outline;
    label->outlineWidth = 4;
    label->raycastTarget = false;
    // The font and size come from the style set; the outline stays the one that suits the prop.
    auto* style = textObject->AddComponent<StandardAssets::TextScript>();
    style->text = label;
    // Reads the size just computed, so it has to stay after the assignment to `fontSize`.
    style->realFontSize = label->fontSize;
    style->textType = StandardAssets::TextType::b1;
    return label;
}

engine::ParticleSystem* Burst(const std::string& name, engine::Transform* parent, Vector3 position,
                              Color color, int count, float speed, float size, float lifetime) {
    engine::GameObject* go = Node(name, parent, position);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    // With no steady rate and no looping, the particles come from the single burst of `count`.
    ps->rateOverTime = 0;
    ps->burstCount = count;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startLifetime = lifetime;
    // One cycle lasts as long as one particle lives, so the effect ends together with the burst it
    // emitted.
    ps->duration = lifetime;
    ps->startColor = color;
    ps->gravityModifier = 0.6f;
    ps->shapeRadius = 0.3f;
    ps->endAlpha = 0;
    ps->endSizeScale = 0.2f;
    ps->simulationSpace = engine::ParticleSimulationSpace::World;
    return ps;
}

// Looks the name up in the cache first and creates a material on a miss, storing it before
// returning it. A name without a colour in the table is cached as well, so a second request for it
// returns the same white material.
engine::MaterialPtr Prop(const std::string& name) {
    static std::map<std::string, engine::MaterialPtr> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    // Built on the first cache miss and kept from then on; a fourth component, as in "glass" at
    // 0.35, is the alpha.
    static const std::map<std::string, Color> colors = {
        {"wood", Color(0.87f, 0.68f, 0.47f)},      {"woodDark", Color(0.66f, 0.47f, 0.31f)},
        {"slot", Color(0.93f, 0.94f, 0.97f)},      {"slotRim", Color(0.72f, 0.76f, 0.86f)},
        {"gold", Color(1.0f, 0.78f, 0.22f)},       {"steel", Color(0.62f, 0.66f, 0.72f)},
        {"ice", Color(0.70f, 0.90f, 1.0f, 0.75f)}, {"glass", Color(0.80f, 0.93f, 1.0f, 0.35f)},
        {"cover", Color(0.55f, 0.42f, 0.75f)},     {"wheel", Color(0.25f, 0.27f, 0.32f)},
        {"skin", Color(1.0f, 0.87f, 0.74f)},       {"white", Color(1, 1, 1)},
        {"cell", Color(1, 1, 1, 0.55f)},           {"border", Color(0.55f, 0.62f, 0.80f)},
        {"ground", Color(0.80f, 0.86f, 0.97f)},    {"dot", Color(0.35f, 0.85f, 0.40f)},
        {"dotFrame", Color(0.2f, 0.22f, 0.28f)},
    };
    auto c = colors.find(name);
    engine::MaterialPtr m = engine::Material::Create(name, c != colors.end() ? c->second : Color::white());
    cache[name] = m;
    return m;
}

// Keeps one material per name, in a cache apart from Prop's, so the same name asked of both gives
// two materials. Asking for "a" in red and then in blue replaces the cached red one, while holders
// of the red material keep it; alternating the two colours creates a new material at each call.
engine::MaterialPtr Paint(const std::string& name, Color color) {
    static std::map<std::string, engine::MaterialPtr> cache;
    // A reference into the map, so the assignment below also updates the cache; a new name starts
    // as a null entry and is filled at once.
    engine::MaterialPtr& m = cache[name];
    if (m == nullptr || m->color != color)
        m = engine::Material::Create(name, color);
    return m;
}

}  // namespace parts

// Renderer material slots, material copies, world bounds, and the outline's renderers and refresh.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"

using namespace engine;

namespace {

class RenderComponents : public ::testing::Test {
protected:
    // The objects made by a test belong to the shared World, so it is reset before each one.
    void SetUp() override { World::Reset(); }
};

TEST_F(RenderComponents, SetMaterialReplacesOnlyTheFirstSlot) {
    MaterialPtr a = Material::Create("a", Color::red());
    MaterialPtr b = Material::Create("b", Color::green());
    MaterialPtr c = Material::Create("c", Color::blue());
    MaterialPtr x = Material::Create("x", Color::white());
    auto* renderer = GameObject::Create("item")->AddComponent<MeshRenderer>(Mesh::Box());
    // Three different materials make it visible if SetMaterial touched the wrong slot or shortened
    // the list.
    renderer->SetMaterials({a, b, c});
    renderer->SetMaterial(x);
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<MaterialPtr>{x, b, c}));
    EXPECT_EQ(renderer->material(), x);  // the very material, no hidden copy

    // A renderer built with no mesh and no materials has no first slot. Reading it gives null, and
    // SetMaterial has to create the slot rather than replace one.
    auto* empty = GameObject::Create("empty")->AddComponent<MeshRenderer>();
    EXPECT_EQ(empty->material(), nullptr);
    empty->SetMaterial(a);
    EXPECT_EQ(empty->materials(), (std::vector<MaterialPtr>{a}));
}

TEST_F(RenderComponents, CloneLeavesTheSharedMaterialAlone) {
    MaterialPtr shared = Material::Create("Red", Color::red());
    shared->smoothness = 0.2f;
    MaterialPtr own = shared->Clone();
    // Changed on the copy only. The smoothness was set before cloning and must come along, while
    // the name gains a suffix.
    own->color = Color::blue();
    EXPECT_EQ(shared->color, Color::red());
    EXPECT_EQ(own->name, "Red (Instance)");
    EXPECT_FLOAT_EQ(own->smoothness, 0.2f);
}

TEST_F(RenderComponents, WorldBoundsFollowTheTransform) {
    auto* renderer = GameObject::Create("shelf")->AddComponent<MeshRenderer>(Mesh::Box({1, 2, 3}));
    renderer->transform().SetPosition({10, 0, 0});
    renderer->transform().SetLocalScale({2, 2, 2});
    renderer->transform().SetEulerAngles({0, 90, 0});
    Mesh::Bounds bounds = renderer->worldBounds();
    EXPECT_TRUE(bounds.center() == Vector3(10, 0, 0));
    // Scaling turns (1, 2, 3) into (2, 4, 6), and the 90 degree yaw then swaps x and z. The centre
    // stays at the object's position because the box mesh is centred on its origin.
    EXPECT_TRUE(bounds.size() == Vector3(6, 4, 2));
}

TEST_F(RenderComponents, OutlineCoversRenderersBelowAndRefreshesOnRequest) {
    GameObject* item = nullptr;
    Outline* outline = nullptr;
    {
        // As a template builds it: the outline is created once its models exist.
        World::ConstructionScope scope;
        item = GameObject::Create("item");
        outline = item->AddComponent<Outline>();
        GameObject::Create("model0", &item->transform())->AddComponent<MeshRenderer>(Mesh::Box());
        GameObject* hidden = GameObject::Create("model1", &item->transform());
        // An inactive child still counts: it is the second of the two renderers expected below.
        hidden->SetActive(false);
        hidden->AddComponent<MeshRenderer>(Mesh::Sphere());
    }
    // The outline was added before its models and still has both once the scope has closed. That
    // first collection does not raise refreshCount, which counts the explicit request further
    // down.
    EXPECT_EQ(outline->renderers().size(), 2u);
    EXPECT_EQ(outline->refreshCount(), 0);

    // Added after the scope has closed, so this model is the third renderer expected after
    // Refresh.
    GameObject::Create("model2", &item->transform())->AddComponent<MeshRenderer>(Mesh::Cone());
    outline->outlineWidth = 40;
    outline->Refresh();
    EXPECT_EQ(outline->renderers().size(), 3u);
    EXPECT_EQ(outline->refreshCount(), 1);
}

}  // namespace

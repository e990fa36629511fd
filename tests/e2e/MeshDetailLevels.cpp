// Coarser primitive meshes for objects that look small: fewer segments when small, the authored
// mesh when large, and meshes that are no primitive left alone.
#include <gtest/gtest.h>

#include "engine/platform/sdl/MeshDetail.h"

using engine::Mesh;
using engine::MeshPtr;

namespace {

// Checks that a detail picker swaps a primitive mesh for a coarser copy at a small scale and hands
// back the authored mesh at a large one. Each case pairs a label with a factory, and the
// parameterised test builds a mesh from it and asks one picker for three scales in turn. A
// separate test feeds in meshes that must come back untouched even at scale 1.
struct DetailCase {
    const char* name;
    MeshPtr (*make)();
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const DetailCase& c, std::ostream* out) {
    *out << c.name;
}

class MeshDetailLevels : public ::testing::TestWithParam<DetailCase> {};

TEST_P(MeshDetailLevels, SmallOnScreenMeansFewerVertices) {
    engine::sdl::MeshDetail detail;
    MeshPtr mesh = GetParam().make();
    const MeshPtr& tiny = detail.ForScale(mesh, 20);
    const MeshPtr& mid = detail.ForScale(mesh, 200);
    const MeshPtr& huge = detail.ForScale(mesh, 5000);
    // Strictly fewer here, but only "no more than" on the next line, so 20 and 200 may share one
    // level.
    EXPECT_LT(tiny->vertices().size(), mesh->vertices().size()) << tiny->name();
    EXPECT_LE(tiny->vertices().size(), mid->vertices().size());
    EXPECT_EQ(huge, mesh);
    // The coarser copy keeps the shape's extent.
    EXPECT_NEAR(tiny->bounds().size().y, mesh->bounds().size().y, mesh->bounds().size().y * 0.05f);
    // Asking again gives the very same copy.
    EXPECT_EQ(detail.ForScale(mesh, 20), tiny);
}

INSTANTIATE_TEST_SUITE_P(Primitives, MeshDetailLevels,
                         ::testing::Values(DetailCase{"Sphere", [] { return Mesh::Sphere(0.24f); }},
                                           DetailCase{"Capsule", [] { return Mesh::Capsule(0.09f, 0.62f); }},
                                           DetailCase{"Cylinder", [] { return Mesh::Cylinder(0.1f, 0.08f); }},
                                           DetailCase{"Cone", [] { return Mesh::Cone(0.2f, 0.36f); }},
                                           DetailCase{"Torus", [] { return Mesh::Torus(0.12f, 0.035f); }},
                                           DetailCase{"RoundedBox",
                                                      [] {
                                                          return Mesh::RoundedBox({0.8f, 0.4f, 0.6f}, 0.07f);
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshDetail, LeavesOtherMeshesAlone) {
    engine::sdl::MeshDetail detail;
    MeshPtr box = Mesh::Box({1, 2, 3});
    // The name begins like a sphere's but the geometry is a quad's, so a picker that trusted the
    // start of the name would replace it and fail here.
    MeshPtr custom = Mesh::Create("Sphere(bent)", Mesh::Quad()->vertices(), Mesh::Quad()->indices());
    EXPECT_EQ(detail.ForScale(box, 1), box);
    EXPECT_EQ(detail.ForScale(custom, 1), custom);
}

}  // namespace

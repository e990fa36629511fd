// Primitive meshes: closed, outward-facing, unit normals, the bounds and volume asked for, and one
// shared mesh per parameter set.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

// A mesh to build and what it must measure. The builder is a plain function pointer, so the mesh
// is made inside the test, not while the cases are being registered.
struct Primitive {
    const char* name;
    MeshPtr (*build)();
    Vector3 size;
    float volume;           // of the smooth solid; 0 for open surfaces
    float volumeTolerance;  // relative, for the facets cutting inside the smooth solid
};

// Inner box, plus slabs on the faces, quarter cylinders on the edges and sphere eighths at the corners.
float RoundedBoxVolume(Vector3 size, float r) {
    // The sides of the inner box, what is left once the radius is taken off both ends: for {1, 2,
    // 3} and 0.2 they are 0.6, 1.6 and 2.6, and the whole volume comes to about 5.80 against 6 for
    // the sharp box.
    float a = size.x - 2 * r, b = size.y - 2 * r, c = size.z - 2 * r;
    // Slabs come in opposite pairs, the four quarter cylinders along one axis make a whole one,
    // and the eight corners make one sphere.
    return a * b * c + 2 * r * (a * b + b * c + a * c) + kPi * r * r * (a + b + c) +
           4.0f / 3.0f * kPi * r * r * r;
}

std::ostream& operator<<(std::ostream& out, const Primitive& p) {
    return out << p.name;
}

// Vertices at the same place get one id, so seams with split normals or uvs still count as joined.
std::vector<int> WeldedIds(const Mesh& mesh) {
    // Maps a rounded position to its id; the result holds one id per vertex, in vertex order, so a
    // mesh index can be used on it directly.
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> out;
    for (const MeshVertex& v : mesh.vertices()) {
        // Rounding to steps of 1e-5 absorbs float noise: 0.3 and 0.3000001 both become 30000.
        // Integer keys also make 0 and -0 equal.
        auto key = std::make_tuple(std::lround(v.position.x * 1e5f), std::lround(v.position.y * 1e5f),
                                   std::lround(v.position.z * 1e5f));
        // emplace leaves an existing entry alone and returns it, so a repeated position gets its
        // first id; a new one gets the current map size, which numbers the ids 0, 1, 2 and so on
        // without gaps.
        out.push_back(ids.emplace(key, static_cast<int>(ids.size())).first->second);
    }
    return out;
}

class MeshBuilders : public ::testing::TestWithParam<Primitive> {};

// The checks build on one another: indices are proven valid before they are used, then every
// triangle is checked on its own while edges and volume are gathered, and last the surface is
// judged as a whole.
TEST_P(MeshBuilders, BuildWhatWasAskedFor) {
    const Primitive& p = GetParam();
    MeshPtr mesh = p.build();
    ASSERT_NE(mesh, nullptr);
    const auto& vertices = mesh->vertices();
    const auto& indices = mesh->indices();
    ASSERT_GT(indices.size(), 0u);
    ASSERT_EQ(indices.size() % 3, 0u);
    // The loops below index the vertices without a bounds check, so a bad index has to end the
    // test here.
    for (std::uint32_t i : indices) ASSERT_LT(i, vertices.size());

    for (const MeshVertex& v : vertices) ASSERT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f) << p.name;
    for (const Vector3& n : mesh->smoothNormals()) ASSERT_NEAR(n.magnitude(), 1.0f, 1e-4f) << p.name;

    Vector3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, p.size.x, 1e-4f);
    EXPECT_NEAR(size.y, p.size.y, 1e-4f);
    EXPECT_NEAR(size.z, p.size.z, 1e-4f);
    // Primitives are centred on the origin, so the size alone settles where their sides lie.
    EXPECT_TRUE(mesh->bounds().center() == Vector3::zero());

    std::vector<int> ids = WeldedIds(*mesh);
    // Counts how often each edge is walked in each direction, keyed by welded ids (from, to).
    std::map<std::pair<int, int>, int> directedEdges;
    double volume = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const MeshVertex& a = vertices[indices[t]];
        const MeshVertex& b = vertices[indices[t + 1]];
        const MeshVertex& c = vertices[indices[t + 2]];
        // Its direction follows the winding of the triangle and its length is twice the area, so a
        // length near zero means that corners coincide or lie on one line.
        Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(face.magnitude(), 1e-9f) << p.name << ": degenerate triangle " << t / 3;
        // The winding is compared with the vertex normals, which are stored separately; the sum of
        // the three is used because on a curved surface they differ from corner to corner.
        ASSERT_GT(Vector3::Dot(face, a.normal + b.normal + c.normal), 0.0f)
            << p.name << ": triangle " << t / 3 << " faces inwards";
        // The signed volume of the tetrahedron between the origin and this triangle. Over a closed
        // surface these add up to the volume inside. For the {1, 2, 3} box each of the six faces
        // contributes 1, for example 6 * 0.5 / 3 for the sides at x = ±0.5, giving 6.
        volume += Vector3::Dot(a.position, Vector3::Cross(b.position, c.position)) / 6.0;
        int ia = ids[indices[t]], ib = ids[indices[t + 1]], ic = ids[indices[t + 2]];
        ++directedEdges[{ia, ib}];
        ++directedEdges[{ib, ic}];
        ++directedEdges[{ic, ia}];
    }
    // An open surface such as the quad has border edges and encloses nothing, so only the checks
    // above apply to it.
    if (p.volume == 0)
        return;
    // Closed and consistently wound: every edge is walked once each way.
    for (const auto& [edge, count] : directedEdges) {
        // A second walk in the same direction means that a neighbour is wound the other way or
        // that more than two triangles share the edge.
        ASSERT_EQ(count, 1) << p.name << ": edge walked twice the same way";
        // The neighbouring triangle must walk the edge backwards; if none does, there is a hole.
        auto back = directedEdges.find({edge.second, edge.first});
        ASSERT_TRUE(back != directedEdges.end()) << p.name << ": open edge";
    }
    EXPECT_NEAR(volume, p.volume, p.volume * p.volumeTolerance) << p.name;
}

// Flat-sided shapes get a tight volume tolerance, round ones a few percent for their facets. The
// capsule's height includes its round ends: 3 high with radius 0.5 leaves a straight part of 2,
// and a height of 0.5, less than the ends need, still gives a size of 1. The torus is 2 * (0.5 +
// 0.15) = 1.3 wide and 2 * 0.15 = 0.3 high.
INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshBuilders,
    ::testing::Values(
        Primitive{"Box",
                  [] {
                      return Mesh::Box({1, 2, 3});
                  },
                  {1, 2, 3},
                  6.0f,
                  1e-5f},
        Primitive{"RoundedBox",
                  [] {
                      return Mesh::RoundedBox({1, 2, 3}, 0.2f, 6);
                  },
                  {1, 2, 3},
                  RoundedBoxVolume({1, 2, 3}, 0.2f),
                  0.01f},
        Primitive{"RoundedBoxNoFlatSide",
                  [] {
                      // The height equals twice the radius, 0.4 - 2 * 0.2 = 0, so the sides have
                      // no flat strip and must not be filled with degenerate triangles.
                      return Mesh::RoundedBox({1, 0.4f, 1}, 0.2f, 4);
                  },
                  {1, 0.4f, 1},
                  RoundedBoxVolume({1, 0.4f, 1}, 0.2f),
                  0.03f},
        Primitive{"RoundedBoxAllRound",
                  [] {
                      // The radius takes up all three sides, so the result is a sphere of radius
                      // 0.5 and its volume is computed as one.
                      return Mesh::RoundedBox({1, 1, 1}, 0.5f, 8);
                  },
                  {1, 1, 1},
                  4.0f / 3.0f * kPi * 0.125f,
                  0.08f},
        Primitive{"Sphere",
                  [] { return Mesh::Sphere(0.5f, 24, 16); },
                  {1, 1, 1},
                  4.0f / 3.0f * kPi * 0.125f,
                  0.03f},
        Primitive{
            "Cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 24); }, {1, 2, 1}, kPi * 0.25f * 2.0f, 0.02f},
        Primitive{"Capsule",
                  [] { return Mesh::Capsule(0.5f, 3.0f, 24); },
                  {1, 3, 1},
                  kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f,
                  0.03f},
        Primitive{"CapsuleWithoutStraightPart",
                  [] { return Mesh::Capsule(0.5f, 0.5f, 24); },
                  {1, 1, 1},
                  4.0f / 3.0f * kPi * 0.125f,
                  0.05f},
        Primitive{"Cone", [] { return Mesh::Cone(0.5f, 1.0f, 24); }, {1, 1, 1}, kPi * 0.25f / 3.0f, 0.02f},
        Primitive{"Torus",
                  [] { return Mesh::Torus(0.5f, 0.15f, 32, 12); },
                  {1.3f, 0.3f, 1.3f},
                  2.0f * kPi* kPi * 0.5f * 0.15f * 0.15f,
                  0.06f},
        Primitive{"Quad", [] { return Mesh::Quad(2, 1); }, {2, 1, 0}, 0.0f, 0.0f},
        Primitive{"PrismClockwiseRectangle",
                  [] {
                      // This outline runs clockwise and the plus sign below counter-clockwise;
                      // both must come out facing outwards.
                      return Mesh::Prism({{-0.5f, -1}, {-0.5f, 1}, {0.5f, 1}, {0.5f, -1}}, 0.5f);
                  },
                  {1, 2, 0.5f},
                  1.0f,
                  1e-5f},
        // Concave corners: the ear clipping must not cover the notches.
        Primitive{"PrismPlusSign",
                  [] {
                      // Two bars of 1 by 0.4 overlap in a square of 0.4 by 0.4, so the area is 0.4
                      // + 0.4 - 0.16 = 0.64. A triangle laid across a notch would add to the
                      // volume.
                      return Mesh::Prism({{-0.2f, 0.5f},
                                          {-0.2f, 0.2f},
                                          {-0.5f, 0.2f},
                                          {-0.5f, -0.2f},
                                          {-0.2f, -0.2f},
                                          {-0.2f, -0.5f},
                                          {0.2f, -0.5f},
                                          {0.2f, -0.2f},
                                          {0.5f, -0.2f},
                                          {0.5f, 0.2f},
                                          {0.2f, 0.2f},
                                          {0.2f, 0.5f}},
                                         0.3f);
                  },
                  {1, 1, 0.3f},
                  0.64f * 0.3f,
                  1e-4f}),
    [](const ::testing::TestParamInfo<Primitive>& info) { return std::string(info.param.name); });

TEST(MeshSharing, EqualParametersShareOneMesh) {
    World::Reset();
    MeshPtr first = Mesh::Cylinder(0.25f, 1.5f, 18);
    // Counted after the first cylinder is in the cache, so the thousand equal requests that follow
    // must not raise it.
    std::size_t cached = Mesh::cachedCount();
    for (int i = 0; i < 1000; ++i) {
        GameObject::Create("copy")->AddComponent<MeshRenderer>(Mesh::Cylinder(0.25f, 1.5f, 18));
    }
    EXPECT_EQ(Mesh::cachedCount(), cached);
    EXPECT_EQ(Mesh::Cylinder(0.25f, 1.5f, 18), first);
    // Exact only as long as nothing else holds a cylinder of these parameters. The temporary
    // pointer from the comparison above is already gone.
    EXPECT_EQ(first.use_count(), 1000 + 2);  // the renderers, `first` and the cache
    EXPECT_EQ(first->name(), "Cylinder(0.25,1.5,18)");

    EXPECT_NE(Mesh::Cylinder(0.25f, 1.5f, 20), first);
    // The same three numbers in another order are another box, so the name must keep the order.
    EXPECT_NE(Mesh::Box({1, 2, 3})->name(), Mesh::Box({3, 2, 1})->name());
}

// Headless play reads only a mesh's bounds, measured without making its data: they must be the
// very bounds of the vertices made later, to the bit, or the board would be framed otherwise.
// Parameters no other test uses, so that each mesh here is fresh from the cache.
class MeasuredBounds : public ::testing::TestWithParam<std::pair<const char*, MeshPtr (*)()>> {};

TEST_P(MeasuredBounds, AreThoseOfTheVertices) {
    MeshPtr mesh = GetParam().second();
    // Taken before the first call to vertices(), and as a copy, so that it stays what was measured
    // without the data. Asking for the vertices first would leave nothing to compare.
    const Mesh::Bounds measured = mesh->bounds();
    const auto& vertices = mesh->vertices();
    ASSERT_FALSE(vertices.empty());
    // Both start at a real vertex, not at zero, so that the origin is not counted as a point of
    // the mesh.
    Vector3 low = vertices.front().position, high = low;
    for (const MeshVertex& v : vertices) {
        low = Vector3::Min(low, v.position);
        high = Vector3::Max(high, v.position);
    }
    EXPECT_TRUE(measured.min == low && measured.max == high);
    // Asked again now that the vertices exist, since making them must not change the bounds.
    EXPECT_TRUE(mesh->bounds().min == low && mesh->bounds().max == high);
}

// The plus sign turns each lambda into a plain function pointer, so that every pair has the one
// type the parameter needs; the lambdas themselves all differ in type.
INSTANTIATE_TEST_SUITE_P(Primitives, MeasuredBounds,
                         ::testing::Values(std::make_pair(
                                               "Box",
                                               +[] {
                                                   return Mesh::Box({0.37f, 1.1f, 2.3f});
                                               }),
                                           std::make_pair(
                                               "RoundedBox",
                                               +[] {
                                                   return Mesh::RoundedBox({0.9f, 0.53f, 1.3f}, 0.11f, 4);
                                               }),
                                           // Rounder: no flat middle on the shortest side.
                                           std::make_pair(
                                               "RoundedBoxRoundest",
                                               +[] {
                                                   return Mesh::RoundedBox({0.61f, 0.2f, 0.47f}, 0.1f, 10);
                                               }),
                                           std::make_pair(
                                               "RoundedBoxTwoSteps",
                                               +[] {
                                                   return Mesh::RoundedBox({2.05f, 0.22f, 0.9f}, 0.061f, 2);
                                               }),
                                           // Edges so fine that the flat middles' offsets normalize
                                           // to nothing while the corners' do not.
                                           std::make_pair(
                                               "RoundedBoxFinest",
                                               +[] {
                                                   return Mesh::RoundedBox({0.5f, 0.5f, 0.5f}, 0.8e-5f, 4);
                                               }),
                                           std::make_pair(
                                               "Sphere", +[] { return Mesh::Sphere(0.33f, 18, 12); }),
                                           std::make_pair(
                                               "SphereCoarse", +[] { return Mesh::Sphere(0.29f, 7, 5); }),
                                           std::make_pair(
                                               "Cylinder", +[] { return Mesh::Cylinder(0.21f, 0.77f, 19); }),
                                           std::make_pair(
                                               "CylinderOfThree",
                                               +[] { return Mesh::Cylinder(0.23f, 0.41f, 3); }),
                                           std::make_pair(
                                               "Capsule", +[] { return Mesh::Capsule(0.13f, 0.59f, 17); }),
                                           std::make_pair(
                                               "Cone", +[] { return Mesh::Cone(0.27f, 0.61f, 13); }),
                                           std::make_pair(
                                               "Torus", +[] { return Mesh::Torus(0.41f, 0.09f, 21, 11); }),
                                           std::make_pair(
                                               "Quad", +[] { return Mesh::Quad(0.7f, 1.9f); })),
                         [](const auto& info) { return std::string(info.param.first); });

TEST(MeshSharing, SmoothNormalsJoinHardEdges) {
    MeshPtr box = Mesh::Box({2, 2, 2});
    for (std::size_t i = 0; i < box->vertices().size(); ++i) {
        // The box repeats each corner once per face, with that face's normal. The smooth normal
        // joins the three into the diagonal, which for a cube centred on the origin is the
        // direction of the corner itself: (1, 1, 1) gives about 0.577 on each axis. With unequal
        // sides the two directions would differ.
        Vector3 corner = box->vertices()[i].position.normalized();
        EXPECT_TRUE(box->smoothNormals()[i] == corner) << "vertex " << i;
    }
}

TEST(MeshSharing, QuadFacesACameraLookingAlongZ) {
    MeshPtr quad = Mesh::Quad(1, 1);
    for (const MeshVertex& v : quad->vertices()) EXPECT_TRUE(v.normal == Vector3::back());
    const auto& idx = quad->indices();
    const auto& vs = quad->vertices();
    // The normals checked above do not settle which way the triangle is wound, so the facing is
    // worked out from the positions too; a negative z points back at a camera that looks along +z.
    Vector3 face =
        Vector3::Cross(vs[idx[1]].position - vs[idx[0]].position, vs[idx[2]].position - vs[idx[0]].position);
    EXPECT_LT(face.z, 0.0f);
}

}  // namespace

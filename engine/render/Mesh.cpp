// Primitive mesh builders (boxes, lathed solids, torus, quad) and the cache that shares them.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// A builder (each passes its one name literal) and its parameters by their bits, so that 0 and
// -0 stay apart as in the names.
struct CacheKey {
    const char* builder;
    std::array<std::uint32_t, 5> bits{};
    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
    std::size_t operator()(const CacheKey& k) const {
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.builder);
        for (std::uint32_t b : k.bits) h = (h ^ b) * 0x100000001B3ULL;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

std::unordered_map<CacheKey, MeshPtr, CacheKeyHash>& Cache() {
    static std::unordered_map<CacheKey, MeshPtr, CacheKeyHash> cache;
    return cache;
}

std::string Name(std::string_view builder, std::span<const float> values) {
    std::string name(builder);
    name += '(';
    bool first = true;
    for (float v : values) {
        if (!first)
            name += ',';
        name += ShortestText(v);
        first = false;
    }
    name += ')';
    return name;
}

struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Set when only the bounds are wanted (headless play frames the board by them): each vertex
    // widens them as Mesh::Derive would, none is kept and no triangle is made.
    Mesh::Bounds* measure = nullptr;
    std::uint32_t measured = 0;

    std::uint32_t Add(Vector3 position, Vector3 normal, Vector2 uv) {
        if (measure != nullptr) {
            if (measured == 0) {
                measure->min = measure->max = position;
            } else {
                measure->min = Vector3::Min(measure->min, position);
                measure->max = Vector3::Max(measure->max, position);
            }
            return measured++;
        }
        vertices.push_back({position, normal, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    std::uint32_t size() const {
        return measure != nullptr ? measured : static_cast<std::uint32_t>(vertices.size());
    }
    /// Adds a, b, c wound so that the face normal agrees with `outward`.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
        if (measure != nullptr)
            return;
        Vector3 face = Vector3::Cross(vertices[b].position - vertices[a].position,
                                      vertices[c].position - vertices[a].position);
        if (Vector3::Dot(face, outward) < 0)
            std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
};

// A cached mesh is its key and its recipe: the triangles (and the name) are worked out when
// something first reads them, the window's renderer, so a game without a window builds none.
MeshPtr Cached(const char* builder, std::initializer_list<float> values,
               std::function<void(Builder&)> recipe) {
    CacheKey key{builder};
    std::size_t i = 0;
    for (float v : values) std::memcpy(&key.bits[i++], &v, sizeof(float));  // the bits, as bit_cast would
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    auto shared = std::make_shared<std::function<void(Builder&)>>(std::move(recipe));
    // The name only when something asks (a window's renderer, a test): most meshes of a headless
    // run are only measured.
    std::array<float, 5> parameters{};
    std::copy(values.begin(), values.end(), parameters.begin());
    const std::size_t count = values.size();
    MeshPtr mesh =
        Mesh::Deferred([builder, parameters,
                        count] { return Name(builder, std::span<const float>(parameters.data(), count)); },
                       [shared](std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices) {
                           Builder b;
                           (*shared)(b);
                           vertices = std::move(b.vertices);
                           indices = std::move(b.indices);
                       },
                       [shared] {
                           Mesh::Bounds bounds;
                           Builder b;
                           b.measure = &bounds;
                           (*shared)(b);
                           return bounds;
                       });
    cache.emplace(key, mesh);
    return mesh;
}

// A point of a lathe profile in the (radius, y) half plane, with its normal in that plane.
struct ProfilePoint {
    float radius;
    float y;
    // The normal need not be unit length, as Lathe normalises it after turning it around the axis.
    float normalRadius;
    float normalY;
    // Texture coordinate along the profile, given unchanged to the whole row.
    float v;
};

// Sweeps each profile section around the y axis. Sections meet at hard edges (a point repeated
// with another normal); points of zero radius are poles and close their band with a fan.
void Lathe(Builder& b, const std::vector<std::vector<ProfilePoint>>& sections, int segments) {
    // Every row turns through the same angles: their cosines and sines once, for rings and for
    // poles (which take the direction of the middle of their fan triangle).
    std::vector<Vector2> ringTurns, poleTurns;
    ringTurns.reserve(static_cast<std::size_t>(segments) + 1);
    poleTurns.reserve(static_cast<std::size_t>(segments) + 1);
    for (int j = 0; j <= segments; ++j) {
        for (bool atPole : {false, true}) {
            float step = atPole ? static_cast<float>(j) + 0.5f : static_cast<float>(j % segments);
            float angle = 2.0f * Mathf::PI * step / static_cast<float>(segments);
            (atPole ? poleTurns : ringTurns).push_back({std::cos(angle), std::sin(angle)});
        }
    }
    if (b.measure != nullptr) {
        // A row's positions are its radius times each turn's cosine and sine: their extremes are
        // the radius times the extreme cosine and sine (rounding keeps order), so two points a row
        // give the bounds of all. Every lathe has a row off the axis and turns on both sides of
        // it, so no extreme is a zero whose sign would depend on the order.
        auto extremes = [](const std::vector<Vector2>& turns) {
            std::pair<Vector2, Vector2> e{turns.front(), turns.front()};
            for (const Vector2& t : turns) {
                e.first = {std::min(e.first.x, t.x), std::min(e.first.y, t.y)};
                e.second = {std::max(e.second.x, t.x), std::max(e.second.y, t.y)};
            }
            return e;
        };
        const auto ring = extremes(ringTurns), pole = extremes(poleTurns);
        for (const auto& section : sections) {
            for (const ProfilePoint& p : section) {
                const auto& [low, high] = p.radius == 0.0f ? pole : ring;
                b.Add(Vector3(p.radius * low.x, p.y, p.radius * low.y), {}, {});
                b.Add(Vector3(p.radius * high.x, p.y, p.radius * high.y), {}, {});
            }
        }
        return;
    }
    for (const auto& section : sections) {
        std::vector<std::uint32_t> rowStart;
        for (const ProfilePoint& p : section) {
            rowStart.push_back(b.size());
            bool pole = p.radius == 0.0f;
            const std::vector<Vector2>& turns = pole ? poleTurns : ringTurns;
            for (int j = 0; j <= segments; ++j) {
                float c = turns[static_cast<std::size_t>(j)].x;
                float s = turns[static_cast<std::size_t>(j)].y;
                Vector3 normal = Vector3(p.normalRadius * c, p.normalY, p.normalRadius * s).normalized();
                Vector3 position(p.radius * c, p.y, p.radius * s);
                float u = (pole ? static_cast<float>(j) + 0.5f : static_cast<float>(j)) /
                          static_cast<float>(segments);
                b.Add(position, normal, {u, p.v});
            }
        }
        for (std::size_t i = 0; i + 1 < section.size(); ++i) {
            const ProfilePoint& upper = section[i];
            const ProfilePoint& lower = section[i + 1];
            for (int j = 0; j < segments; ++j) {
                auto ju = static_cast<std::uint32_t>(j);
                std::uint32_t a0 = rowStart[i] + ju, a1 = a0 + 1;
                std::uint32_t b0 = rowStart[i + 1] + ju, b1 = b0 + 1;
                // Outward for a profile walked in direction t is (-t.y, t.radius) in the half plane.
                float mid = 2.0f * Mathf::PI * (static_cast<float>(j) + 0.5f) / static_cast<float>(segments);
                float tr = lower.radius - upper.radius, ty = lower.y - upper.y;
                Vector3 outward(-ty * std::cos(mid), tr, -ty * std::sin(mid));
                if (upper.radius == 0.0f && lower.radius == 0.0f)
                    continue;
                if (upper.radius == 0.0f) {
                    b.Triangle(a0, b1, b0, outward);
                } else if (lower.radius == 0.0f) {
                    b.Triangle(a0, a1, b0, outward);
                } else {
                    b.Triangle(a0, a1, b0, outward);
                    b.Triangle(a1, b1, b0, outward);
                }
            }
        }
    }
}

float Cross2(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Ear clipping of a counter-clockwise simple polygon; triangles as index triples into it.
std::vector<std::uint32_t> Triangulate(const std::vector<Vector2>& polygon) {
    std::vector<std::uint32_t> out;
    std::vector<std::uint32_t> left(polygon.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = static_cast<std::uint32_t>(i);
    std::size_t guard = 0;
    while (left.size() > 3 && guard < polygon.size() * polygon.size()) {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            std::uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                          ic = left[(i + 1) % left.size()];
            Vector2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (Cross2(a, b, c) <= 0)
                continue;  // reflex or flat: not an ear
            bool empty = true;
            for (std::uint32_t j : left) {
                if (j == ia || j == ib || j == ic)
                    continue;
                Vector2 p = polygon[j];
                if (Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty)
                continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped)
            break;  // not simple after all: keep what was found
    }
    if (left.size() == 3 && Cross2(polygon[left[0]], polygon[left[1]], polygon[left[2]]) > 0)
        out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

// Made positive and at least `minimum`, so degenerate requests still give valid geometry.
float AtLeast(float value, float minimum) {
    return std::max(std::fabs(value), minimum);
}

// Smallest side or radius a primitive gets. With AtLeast, 0 becomes 0.0001 and -2 becomes 2, so
// boxes of side -2 and 2 share a cache entry.
constexpr float kMinSize = 1e-4f;

}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {
    Derive();
}

Mesh::Mesh(std::string name, Generator generate) : name_(std::move(name)), generate_(std::move(generate)) {}

MeshPtr Mesh::Deferred(std::string name, Generator generate) {
    return MeshPtr(new Mesh(std::move(name), std::move(generate)));
}

MeshPtr Mesh::Deferred(std::function<std::string()> nameOf, Generator generate,
                       std::function<Bounds()> measure) {
    auto* mesh = new Mesh(std::string(), std::move(generate));
    mesh->nameOf_ = std::move(nameOf);
    mesh->measure_ = std::move(measure);
    return MeshPtr(mesh);
}

const Mesh::Bounds& Mesh::Measured() const {
    if (measure_) {
        bounds_ = measure_();
        measure_ = nullptr;
        measured_ = true;
    }
    return measured_ ? bounds_ : Built().bounds_;
}

MeshPtr Mesh::Deferred(std::function<std::string()> nameOf, Generator generate) {
    auto* mesh = new Mesh(std::string(), std::move(generate));
    mesh->nameOf_ = std::move(nameOf);
    return MeshPtr(mesh);
}

void Mesh::Build() const {
    Generator generate = std::move(generate_);
    generate_ = nullptr;
    measure_ = nullptr;
    generate(vertices_, indices_);
    Derive();
}

void Mesh::Derive() const {
    if (!vertices_.empty()) {
        bounds_.min = bounds_.max = vertices_.front().position;
        for (const MeshVertex& v : vertices_) {
            bounds_.min = Vector3::Min(bounds_.min, v.position);
            bounds_.max = Vector3::Max(bounds_.max, v.position);
        }
    }
}

void Mesh::Smooth() const {
    smoothed_ = true;
    std::map<std::tuple<float, float, float>, Vector3> sums;
    for (const MeshVertex& v : vertices_) sums[{v.position.x, v.position.y, v.position.z}] += v.normal;
    smoothNormals_.reserve(vertices_.size());
    for (const MeshVertex& v : vertices_) {
        Vector3 n = sums[{v.position.x, v.position.y, v.position.z}].normalized();
        smoothNormals_.push_back(n == Vector3::zero() ? v.normal : n);
    }
}

// Bad indices do not make this return null: the error is logged and the mesh keeps its vertices
// but has no triangles. An empty index list is valid.
MeshPtr Mesh::Create(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
    bool valid = indices.size() % 3 == 0 && std::all_of(indices.begin(), indices.end(),
                                                        [&](std::uint32_t i) { return i < vertices.size(); });
    if (!valid) {
        Log::Error("Mesh " + name + ": indices must come in threes and stay below the vertex count");
        indices.clear();
    }
    return MeshPtr(new Mesh(std::move(name), std::move(vertices), std::move(indices)));
}

// Counts distinct primitives built so far; meshes from Create are not among them.
std::size_t Mesh::cachedCount() {
    return Cache().size();
}

MeshPtr Mesh::Box(Vector3 size) {
    size = {AtLeast(size.x, kMinSize), AtLeast(size.y, kMinSize), AtLeast(size.z, kMinSize)};
    return Cached("Box", {size.x, size.y, size.z}, [=](Builder& b) {
        Vector3 h = size * 0.5f;
        for (int axis = 0; axis < 3; ++axis) {
            for (float sign : {1.0f, -1.0f}) {
                Vector3 n, u, v;
                n[axis] = sign;
                u[(axis + 1) % 3] = 1;
                v[(axis + 2) % 3] = 1;
                std::uint32_t first = 0;
                for (int k = 0; k < 4; ++k) {
                    float su = (k == 1 || k == 2) ? 1.0f : -1.0f;
                    float sv = (k >= 2) ? 1.0f : -1.0f;
                    Vector3 p = Vector3::Scale(n + u * su + v * sv, h);
                    std::uint32_t index = b.Add(p, n, {(su + 1) * 0.5f, (sv + 1) * 0.5f});
                    if (k == 0)
                        first = index;
                }
                b.Triangle(first, first + 1, first + 2, n);
                b.Triangle(first, first + 2, first + 3, n);
            }
        }
    });
}

MeshPtr Mesh::RoundedBox(Vector3 size, float radius, int segments) {
    size = {AtLeast(size.x, kMinSize), AtLeast(size.y, kMinSize), AtLeast(size.z, kMinSize)};
    Vector3 half = size * 0.5f;
    radius = std::min(std::fabs(radius), std::min({half.x, half.y, half.z}));
    if (radius <= 0.0f)
        return Box(size);
    segments = std::max(2, segments + (segments & 1));
    return Cached(
        "RoundedBox", {size.x, size.y, size.z, radius, static_cast<float>(segments)}, [=](Builder& b) {
            Vector3 inner = half - Vector3::one() * radius;
            // Grid coordinates along one axis: each face carries half of every rounded
            // edge, stepped so that the projected points are evenly spread in angle.
            auto coordinates = [&](int axis) {
                int steps = segments / 2;
                std::vector<float> negative;
                for (int j = 0; j <= steps; ++j) {
                    float angle =
                        0.25f * Mathf::PI * static_cast<float>(steps - j) / static_cast<float>(steps);
                    negative.push_back(j == 0 ? -half[axis] : -inner[axis] - radius * std::tan(angle));
                }
                std::vector<float> out = negative;
                // Without a flat middle the two halves meet in one point; keep it once.
                bool flat = inner[axis] > 1e-6f;
                for (auto it = negative.rbegin() + (flat ? 0 : 1); it != negative.rend(); ++it) {
                    out.push_back(-*it);
                }
                return out;
            };
            // The point a face's flat middle pushes out to, as every vertex there is placed.
            auto faceMiddle = [&](int axis, float sign, float* pushed) {
                Vector3 p;
                p[axis] = sign * half[axis];
                Vector3 core = Vector3::Min(Vector3::Max(p, -inner), inner);
                *pushed = (p - core).magnitude();
                return core + (p - core).normalized() * radius;
            };
            if (b.measure != nullptr) {
                // Each face's flat middle reaches furthest along its axis: a vertex off it has the
                // same push along the axis over a longer offset, so every rounding step keeps it
                // at or inside. The bounds are the six middles', unless an offset is short enough
                // for normalizing to give zero (then every vertex is measured).
                std::array<Vector3, 6> middles;
                bool clear = true;
                for (int face = 0; face < 6; ++face) {
                    float pushed = 0;
                    middles[static_cast<std::size_t>(face)] =
                        faceMiddle(face / 2, face % 2 == 0 ? 1.0f : -1.0f, &pushed);
                    clear = clear && pushed > Vector3::kEpsilon;
                }
                if (clear) {
                    for (const Vector3& m : middles) b.Add(m, {}, {});
                    return;
                }
            }
            for (int axis = 0; axis < 3; ++axis) {
                int ua = (axis + 1) % 3, va = (axis + 2) % 3;
                std::vector<float> us = coordinates(ua), vs = coordinates(va);
                for (float sign : {1.0f, -1.0f}) {
                    Vector3 faceNormal;
                    faceNormal[axis] = sign;
                    auto first = b.size();
                    for (float vc : vs) {
                        for (float uc : us) {
                            Vector3 p;
                            p[axis] = sign * half[axis];
                            p[ua] = uc;
                            p[va] = vc;
                            Vector3 core = Vector3::Min(Vector3::Max(p, -inner), inner);
                            Vector3 n = (p - core).normalized();
                            b.Add(core + n * radius, n,
                                  {(uc + half[ua]) / size[ua], (vc + half[va]) / size[va]});
                        }
                    }
                    auto columns = static_cast<std::uint32_t>(us.size());
                    for (std::uint32_t r = 0; r + 1 < vs.size(); ++r) {
                        for (std::uint32_t c = 0; c + 1 < columns; ++c) {
                            std::uint32_t i0 = first + r * columns + c;
                            b.Triangle(i0, i0 + 1, i0 + columns + 1, faceNormal);
                            b.Triangle(i0, i0 + columns + 1, i0 + columns, faceNormal);
                        }
                    }
                }
            }
        });
}

MeshPtr Mesh::Sphere(float radius, int segments, int rings) {
    radius = AtLeast(radius, kMinSize);
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    return Cached(
        "Sphere", {radius, static_cast<float>(segments), static_cast<float>(rings)}, [=](Builder& b) {
            std::vector<ProfilePoint> profile;
            for (int i = 0; i <= rings; ++i) {
                float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
                float s = (i == 0 || i == rings) ? 0.0f : std::sin(theta);
                float c = i == 0 ? 1.0f : (i == rings ? -1.0f : std::cos(theta));
                if (2 * i == rings)
                    c = 0.0f;
                profile.push_back({radius * s, radius * c, s, c, 1.0f - static_cast<float>(i) / rings});
            }
            Lathe(b, {profile}, segments);
        });
}

MeshPtr Mesh::Cylinder(float radius, float height, int segments) {
    radius = AtLeast(radius, kMinSize);
    height = AtLeast(height, kMinSize);
    segments = std::max(3, segments);
    return Cached("Cylinder", {radius, height, static_cast<float>(segments)}, [=](Builder& b) {
        float top = height * 0.5f, bottom = -top;
        Lathe(b,
              {{{0, top, 0, 1, 1}, {radius, top, 0, 1, 0}},
               {{radius, top, 1, 0, 1}, {radius, bottom, 1, 0, 0}},
               {{radius, bottom, 0, -1, 1}, {0, bottom, 0, -1, 0}}},
              segments);
    });
}

MeshPtr Mesh::Capsule(float radius, float height, int segments) {
    radius = AtLeast(radius, kMinSize);
    height = std::max(std::fabs(height), 2.0f * radius);
    segments = std::max(4, segments);
    return Cached("Capsule", {radius, height, static_cast<float>(segments)}, [=](Builder& b) {
        int capRings = std::max(2, segments / 4);
        float straightHalf = height * 0.5f - radius;
        std::vector<ProfilePoint> profile;
        auto addCap = [&](float centerY, int from, int to) {
            for (int i = from; i <= to; ++i) {
                float theta = 0.5f * Mathf::PI * static_cast<float>(i) / static_cast<float>(capRings);
                float s = (i == 0 || i == 2 * capRings) ? 0.0f : (i == capRings ? 1.0f : std::sin(theta));
                float c =
                    i == 0 ? 1.0f : (i == 2 * capRings ? -1.0f : (i == capRings ? 0.0f : std::cos(theta)));
                float y = centerY + radius * c;
                profile.push_back({radius * s, y, s, c, 0.5f + y / height});
            }
        };
        addCap(straightHalf, 0, capRings);
        // Without a straight part the two equators coincide; keep one of them.
        addCap(-straightHalf, straightHalf > 0 ? capRings : capRings + 1, 2 * capRings);
        Lathe(b, {profile}, segments);
    });
}

MeshPtr Mesh::Cone(float radius, float height, int segments) {
    radius = AtLeast(radius, kMinSize);
    height = AtLeast(height, kMinSize);
    segments = std::max(3, segments);
    return Cached("Cone", {radius, height, static_cast<float>(segments)}, [=](Builder& b) {
        float top = height * 0.5f, bottom = -top;
        float slant = std::sqrt(height * height + radius * radius);
        float nr = height / slant, ny = radius / slant;
        Lathe(b,
              {{{0, top, nr, ny, 1}, {radius, bottom, nr, ny, 0}},
               {{radius, bottom, 0, -1, 1}, {0, bottom, 0, -1, 0}}},
              segments);
    });
}

MeshPtr Mesh::Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    minorRadius = AtLeast(minorRadius, kMinSize);
    // The tube may not cross the axis, or the surface would pass through itself.
    majorRadius = std::max(std::fabs(majorRadius), minorRadius * 1.01f);
    majorSegments = std::max(3, majorSegments);
    minorSegments = std::max(3, minorSegments);
    return Cached(
        "Torus",
        {majorRadius, minorRadius, static_cast<float>(majorSegments), static_cast<float>(minorSegments)},
        [=](Builder& b) {
            std::vector<ProfilePoint> profile;
            for (int i = 0; i <= minorSegments; ++i) {
                int k = i % minorSegments;  // the loop closes on exactly its first point
                float theta = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(minorSegments);
                float c = std::cos(theta), s = -std::sin(theta);
                profile.push_back({majorRadius + minorRadius * c, minorRadius * s, c, s,
                                   static_cast<float>(i) / static_cast<float>(minorSegments)});
            }
            Lathe(b, {profile}, majorSegments);
        });
}

MeshPtr Mesh::Quad(float width, float height) {
    width = AtLeast(width, kMinSize);
    height = AtLeast(height, kMinSize);
    return Cached("Quad", {width, height}, [=](Builder& b) {
        float hw = width * 0.5f, hh = height * 0.5f;
        Vector3 n = Vector3::back();
        std::uint32_t first = b.Add({-hw, -hh, 0}, n, {0, 0});
        b.Add({hw, -hh, 0}, n, {1, 0});
        b.Add({hw, hh, 0}, n, {1, 1});
        b.Add({-hw, hh, 0}, n, {0, 1});
        b.Triangle(first, first + 1, first + 2, n);
        b.Triangle(first, first + 2, first + 3, n);
    });
}

MeshPtr Mesh::Prism(const std::vector<Vector2>& outline, float depth) {
    depth = AtLeast(depth, kMinSize);
    // Outlines have any number of points: these are cached by the bits of all of them (as the
    // other builders' parameters are); the name is written only for a new one.
    std::vector<std::uint32_t> bits(2 * outline.size() + 1);
    std::memcpy(bits.data(), outline.data(), outline.size() * sizeof(Vector2));
    std::memcpy(&bits.back(), &depth, sizeof(float));
    struct BitsHash {
        std::size_t operator()(const std::vector<std::uint32_t>& v) const {
            std::uint64_t h = 0xcbf29ce484222325ULL;
            for (std::uint32_t b : v) h = (h ^ b) * 0x100000001B3ULL;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    static auto& prisms = *new std::unordered_map<std::vector<std::uint32_t>, MeshPtr, BitsHash>();
    if (auto it = prisms.find(bits); it != prisms.end())
        return it->second;
    std::vector<Vector2> points = outline;
    auto name = [points, depth] {
        std::string key = "Prism(";
        for (Vector2 p : points) key += ShortestText(p.x) + "," + ShortestText(p.y) + ";";
        return key + ShortestText(depth) + ")";
    };
    MeshPtr mesh = Mesh::Deferred(
        name, [points, depth](std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices) {
            std::vector<Vector2> polygon = points;
            float area = 0;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
                area += a.x * b.y - b.x * a.y;
            }
            if (area < 0)
                std::reverse(polygon.begin(), polygon.end());
            if (polygon.size() < 3 || std::fabs(area) < 1e-8f)
                return;
            Builder b;
            std::vector<std::uint32_t> caps = Triangulate(polygon);
            float half = depth * 0.5f;
            for (float side : {-1.0f, 1.0f}) {
                Vector3 n(0, 0, side);
                auto first = b.size();
                for (Vector2 p : polygon) b.Add({p.x, p.y, side * half}, n, {p.x + 0.5f, p.y + 0.5f});
                for (std::size_t t = 0; t + 2 < caps.size(); t += 3)
                    b.Triangle(first + caps[t], first + caps[t + 1], first + caps[t + 2], n);
            }
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                Vector2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
                Vector2 edge = q - p;
                // Counter-clockwise outline: the outside is to the right of each edge.
                Vector3 n = Vector3(edge.y, -edge.x, 0).normalized();
                std::uint32_t a = b.Add({p.x, p.y, -half}, n, {0, 0});
                std::uint32_t c = b.Add({q.x, q.y, -half}, n, {1, 0});
                std::uint32_t d = b.Add({q.x, q.y, half}, n, {1, 1});
                std::uint32_t e = b.Add({p.x, p.y, half}, n, {0, 1});
                b.Triangle(a, c, d, n);
                b.Triangle(a, d, e, n);
            }
            vertices = std::move(b.vertices);
            indices = std::move(b.indices);
        });
    prisms.emplace(std::move(bits), mesh);
    return mesh;
}

}  // namespace engine

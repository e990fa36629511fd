// Reading primitive parameters back from mesh names and choosing segment counts by screen size.
#include "engine/platform/sdl/MeshDetail.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FloatText.h"
#include "engine/math/Mathf.h"

namespace engine::sdl {

namespace {

// A silhouette whose straight edges stray from the true curve by at most this much on screen looks
// round: the usual screen-space error of a level of detail.
constexpr float kErrorPixels = 1.0f;
constexpr int kMinSegments = 6;
// Rounded edges narrower than this on screen need no more than two steps.
constexpr float kRoundedEdgePixels = 8.0f;

int SegmentsFor(float diameterPixels, int authored) {
    // A chord of a circle of radius r spanning angle a strays r (1 - cos(a / 2)) from it, so the
    // segments needed grow with the square root of the size, not with the size.
    const float radius = diameterPixels * 0.5f;
    float wanted = radius <= kErrorPixels ? 0.0f : Mathf::PI / std::acos(1.0f - kErrorPixels / radius);
    // Steps of four keep the number of copies per mesh small.
    int segments = wanted <= kMinSegments ? kMinSegments : static_cast<int>(std::ceil(wanted / 4.0f)) * 4;
    return std::clamp(segments, std::min(kMinSegments, authored), authored);
}

}  // namespace

MeshDetail::Entry MeshDetail::Parse(const MeshPtr& mesh) {
    Entry entry;
    entry.source = mesh;
    const std::string& name = mesh->name();
    std::size_t open = name.find('(');
    if (open == std::string::npos || name.back() != ')')
        return entry;
    std::string builder = name.substr(0, open);
    const char* at = name.data() + open + 1;
    const char* end = name.data() + name.size() - 1;
    while (at < end) {
        float value = 0;
        const char* next = ParseFloat(at, end, &value);
        if (next == nullptr)
            return entry;
        entry.parameters.push_back(value);
        at = next < end && *next == ',' ? next + 1 : next;
    }
    struct Shape {
        const char* name;
        Kind kind;
        std::size_t count;
    };
    for (const Shape& shape : {Shape{"Sphere", Kind::Sphere, 3}, Shape{"Cylinder", Kind::Cylinder, 3},
                               Shape{"Capsule", Kind::Capsule, 3}, Shape{"Cone", Kind::Cone, 3},
                               Shape{"Torus", Kind::Torus, 4}, Shape{"RoundedBox", Kind::RoundedBox, 5}}) {
        if (builder == shape.name && entry.parameters.size() == shape.count)
            entry.kind = shape.kind;
    }
    return entry;
}

MeshPtr MeshDetail::Build(const Entry& entry, int segments) {
    const std::vector<float>& p = entry.parameters;
    switch (entry.kind) {
        case Kind::Sphere: {
            int rings =
                std::max(4, static_cast<int>(std::lround(p[2] * static_cast<float>(segments) / p[1])));
            return Mesh::Sphere(p[0], segments, rings);
        }
        case Kind::Cylinder:
            return Mesh::Cylinder(p[0], p[1], segments);
        case Kind::Capsule:
            return Mesh::Capsule(p[0], p[1], segments);
        case Kind::Cone:
            return Mesh::Cone(p[0], p[1], segments);
        case Kind::Torus: {
            // The tube keeps its share of the segments.
            int minor =
                std::max(4, static_cast<int>(std::lround(p[3] * static_cast<float>(segments) / p[2])));
            return Mesh::Torus(p[0], p[1], segments, minor);
        }
        case Kind::RoundedBox:
            return Mesh::RoundedBox({p[0], p[1], p[2]}, p[3], segments);
        case Kind::None:
            break;
    }
    return nullptr;
}

const MeshPtr& MeshDetail::ForScale(const MeshPtr& mesh, float pixelsPerUnit) {
    auto it = entries_.find(mesh.get());
    if (it == entries_.end() || it->second.source.expired())
        it = entries_.insert_or_assign(mesh.get(), Parse(mesh)).first;
    Entry& entry = it->second;
    if (entry.kind == Kind::None)
        return mesh;
    const std::vector<float>& p = entry.parameters;
    // The diameter that the segments go round: the lathe's, or the whole ring's.
    float diameter = entry.kind == Kind::Torus        ? 2.0f * (p[0] + p[1])
                     : entry.kind == Kind::RoundedBox ? std::max({p[0], p[1], p[2]})
                                                      : 2.0f * p[0];
    float diameterPixels = diameter * pixelsPerUnit;
    int segments;
    if (entry.kind == Kind::RoundedBox) {
        // Its segments round the edges only: two steps do once they are thin on screen.
        int authored = static_cast<int>(p[4]);
        segments = p[3] * pixelsPerUnit < kRoundedEdgePixels ? std::min(2, authored) : authored;
        if (segments >= authored)
            return mesh;
    } else {
        // Sphere(radius, segments, rings); Torus(major, minor, segments, tube segments); the
        // lathes (radius, height, segments).
        int authored = static_cast<int>(p[entry.kind == Kind::Sphere ? 1 : 2]);
        segments = SegmentsFor(diameterPixels, authored);
        if (segments >= authored)
            return mesh;
    }
    auto level = entry.levels.find(segments);
    if (level == entry.levels.end()) {
        MeshPtr built = Build(entry, segments);
        level = entry.levels.emplace(segments, built != nullptr ? built : mesh).first;
    }
    return level->second;
}

void MeshDetail::Collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        it = it->second.source.expired() ? entries_.erase(it) : std::next(it);
    }
}

}  // namespace engine::sdl

// A 64-bit digest of everything a frame hands to the GPU (instance data, UI vertices, textures
// and meshes bound, uniforms), so that a frame equal to the one on screen need not be drawn;
// and the count of GPU resource changes, which make equal data draw a different picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine::sdl {

class FrameDigest {
public:
    void Add(const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (bytes >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            Mix(word);
            p += 8;
            bytes -= 8;
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, p, bytes);
        Mix(tail ^ (static_cast<std::uint64_t>(bytes) << 56));
    }
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof(T));
    }
    template <class T>
    void AddAll(const std::vector<T>& values) {
        Add(values.size());
        if (!values.empty())
            Add(values.data(), values.size() * sizeof(T));
    }
    std::uint64_t value() const { return state_; }

    /// Bumped whenever a texture or GPU mesh is made, changed or freed: its name may come back
    /// for other contents.
    static std::uint64_t& resourceChanges() {
        static std::uint64_t changes = 0;
        return changes;
    }

private:
    void Mix(std::uint64_t word) {
        state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ULL;
        state_ ^= state_ >> 29;
    }
    std::uint64_t state_ = 0x243F6A8885A308D3ULL;
};

}  // namespace engine::sdl

// Bakes a colour gradient into a texture one pixel wide for an interface image: the image shows
// it as its picture, and the authoring bake also writes it as a PNG under the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Gradient.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}

namespace StandardAssets {

class UIGradientScript : public engine::Component {
public:
    engine::Image* img = nullptr;
    std::shared_ptr<engine::Texture2D> backgroundTexture;
    /// Bottom of the image at 0, top at 1.
    engine::Gradient gradient;
    /// The baked file's name; drawn anew when empty.
    std::string uniqueID;
    /// Texture height in pixels.
    std::int32_t quality = 100;
    std::shared_ptr<const engine::Sprite> sprite;

    struct GenerateRandom {
        static constexpr const char* glyphs = "abcdefghijklmnopqrstuvwxyz0123456789";
        static constexpr int keyLength = 6;
        /// keyLength characters, each drawn uniformly from glyphs by the engine's random source.
        static std::string Generate();
    };

    /// Authoring: logs "Create" and bakes (image, texture, sprite and the PNG file).
    void Create();
    /// Authoring: a new file name, then the bake.
    void Refresh();
    /// Authoring: forgets the file name.
    void Reset();
    /// Where the bake writes the PNG for `id`.
    static std::filesystem::path TexturePath(const std::string& id);

protected:
    /// The scenes are authored in code: the image shows its gradient from creation on, as a
    /// baked picture would, without writing anything.
    void Awake() override;

private:
    void Initialise();
    /// Builds the texture and the sprite and gives them to the image; false without an image.
    bool Bake();
};

}  // namespace StandardAssets

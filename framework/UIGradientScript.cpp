// The gradient texture: one pixel wide, `quality` rows evaluated bottom to top.
#include "framework/UIGradientScript.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <vector>

#include "data/DataFile.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"

namespace StandardAssets {

namespace {
// The scenes give many images the same gradient: each distinct one is drawn once and shared for as
// long as some image shows it.
struct BakedGradient {
    // Rows and gradient together are the lookup key: the same colours at another quality make a
    // separate entry.
    int rows = 0;
    engine::Gradient gradient;
    // Both references are weak, so the list itself keeps nothing alive: once the last owner lets
    // go, the entry expires and the next bake drops it.
    std::weak_ptr<engine::Texture2D> texture;
    std::weak_ptr<const engine::Sprite> sprite;
};

// One list for the whole process, made on first use. It has no lock, so bakes must come one at a
// time.
std::vector<BakedGradient>& BakedGradients() {
    static std::vector<BakedGradient> baked;
    return baked;
}
}  // namespace

std::string UIGradientScript::GenerateRandom::Generate() {
    const int count = static_cast<int>(std::strlen(glyphs));
    std::string key;
    // Six draws from 36 glyphs give 36^6 = 2,176,782,336 possible names.
    for (int i = 0; i < keyLength; ++i) key += glyphs[engine::Random::Range(0, count)];
    return key;
}

std::filesystem::path UIGradientScript::TexturePath(const std::string& id) {
    return engine::Application::persistentDataPath() / "StandardAssets" / "Internals" / "UI Gradient" /
           "Textures" / (id + ".png");
}

void UIGradientScript::Awake() {
    if (img == nullptr)
        img = gameObject().GetComponent<engine::Image>();
    // A sprite that is already set is kept, so waking does not replace it.
    if (img != nullptr && sprite == nullptr)
        Bake();
}

void UIGradientScript::Create() {
    engine::Log::Info("Create");
    Initialise();
}

void UIGradientScript::Refresh() {
    // The empty name makes Initialise draw a new one; the PNG under the old name stays on disk.
    uniqueID.clear();
    Initialise();
}

void UIGradientScript::Reset() {
    uniqueID.clear();
}

void UIGradientScript::Initialise() {
    if (uniqueID.empty())
        uniqueID = GenerateRandom::Generate();
    img = gameObject().GetComponent<engine::Image>();
    if (img == nullptr) {
        engine::Log::Error("SA: UIGradientScript: No image found");
        return;
    }
    engine::Log::Info("SetColor");
    // The image was checked above, so Bake succeeds here and leaves a texture for EncodeToPNG
    // below.
    Bake();
    std::filesystem::path path = TexturePath(uniqueID);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // As every data-folder file: written whole, never through a link or into a FIFO.
    const std::string error = DataFile::Write(path, backgroundTexture->EncodeToPNG());
    if (!error.empty())
        engine::Log::Error("SA: UIGradientScript: cannot write" + error);
}

bool UIGradientScript::Bake() {
    if (img == nullptr)
        return false;
    // A quality of 0 or less gives one row, which also keeps the division by rows from dividing by
    // zero.
    const int rows = std::max(1, quality);
    std::vector<BakedGradient>& baked = BakedGradients();
    std::erase_if(baked, [](const BakedGradient& b) { return b.sprite.expired(); });
    for (const BakedGradient& b : baked) {
        if (b.rows != rows || !(b.gradient == gradient))
            continue;
        std::shared_ptr<engine::Texture2D> texture = b.texture.lock();
        std::shared_ptr<const engine::Sprite> shared = b.sprite.lock();
        // A hit needs both halves of the pair; if either is gone, the search goes on and may end
        // in a new bake.
        if (texture == nullptr || shared == nullptr)
            continue;
        // From here the texture is shared with the other components showing this gradient:
        // changing its pixels would change their images too.
        backgroundTexture = std::move(texture);
        sprite = std::move(shared);
        img->runtimeSprite = sprite;
        return true;
    }
    backgroundTexture = std::make_shared<engine::Texture2D>(1, rows);
    backgroundTexture->wrapMode = engine::TextureWrapMode::Clamp;
    backgroundTexture->filterMode = engine::FilterMode::Trilinear;
    for (int i = 0; i < rows; ++i) {
        // With 100 rows the samples run 0, 0.01 and so on up to 0.99.
        float t = std::clamp(static_cast<float>(i) / static_cast<float>(rows), 0.0f, 1.0f);
        backgroundTexture->SetPixel(0, i, gradient.Evaluate(t));
    }
    sprite =
        engine::Sprite::Create(backgroundTexture, {0, 0, 1, static_cast<float>(rows)}, {0.5f, 0.5f}, 100);
    img->runtimeSprite = sprite;
    baked.push_back({rows, gradient, backgroundTexture, sprite});
    return true;
}

}  // namespace StandardAssets

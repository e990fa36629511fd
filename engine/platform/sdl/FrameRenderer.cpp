// The order of a frame's passes.
#include "engine/platform/sdl/FrameRenderer.h"

#include "engine/platform/sdl/Gl.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine::sdl {

namespace {
constexpr int kFramesBetweenMeshCollections = 120;
}

FrameRenderer::FrameRenderer() : scene3d_(particles_), ui_(&text_, sprites_, particles_) {}

FrameRenderer::~FrameRenderer() = default;

bool FrameRenderer::Init(std::string* error) {
    if (!particles_.Init(error) || !scene3d_.Init(error) || !ui_.Init(error))
        return false;
    std::string fontError;
    hasText_ = text_.Open(&fontError);
    if (!hasText_) {
        Log::Warning("No UI text: " + fontError);
        ui_.DisableText();
    }
    return true;
}

int FrameRenderer::Draw(int widthPixels, int heightPixels) {
    // Lays out only what changed since the frame's own layout step (a scene loaded at its end).
    UiSystem::Get().LayoutIfNeeded();
    frame_.Collect();
    const Camera* camera = Camera::main();

    glViewport(0, 0, widthPixels, heightPixels);
    Color background = camera != nullptr ? camera->backgroundColor : Color::black();
    glClearColor(background.r, background.g, background.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<const Canvas*> worldCanvases, screenCanvases;
    for (const Canvas* canvas : Canvas::RootCanvases()) {
        (canvas->renderMode == Canvas::RenderMode::WorldSpace ? worldCanvases : screenCanvases)
            .push_back(canvas);
    }
    int calls = 0;
    if (camera != nullptr) {
        CameraView view = CameraView::Of(*camera);
        calls += scene3d_.Draw(frame_, view, worldCanvases, [&](const Canvas& canvas) {
            return ui_.DrawWorld(canvas, frame_, view, *camera);
        });
    }
    calls += ui_.DrawScreen(screenCanvases, frame_, widthPixels, heightPixels);

    if (hasText_)
        text_.EndFrame();
    // One texture's mipmaps a frame, after drawing: a first frame never waits for them.
    SpriteCache::MakePendingMipmaps(1);
    if (++framesSinceCollect_ >= kFramesBetweenMeshCollections) {
        framesSinceCollect_ = 0;
        scene3d_.CollectMeshes();
    }
    return calls;
}

}  // namespace engine::sdl

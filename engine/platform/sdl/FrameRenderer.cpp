// The order of a frame's passes.
#include "engine/platform/sdl/FrameRenderer.h"

#include "engine/platform/sdl/Gl.h"

#include "engine/core/Log.h"
#include "engine/platform/sdl/FrameDigest.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine::sdl {

namespace {
// Draws a frame in a fixed order: canvas layout, world walk, clear, 3D pass, screen UI. The walk
// fills frame_ once and both passes read it, so they work from the same lists and matrices. Init
// has to succeed before the first Draw.
constexpr int kFramesBetweenMeshCollections = 120;
}

// The shared caches are declared before scene3d_ and ui_, so they are constructed before being
// passed here and destroyed after their users.
FrameRenderer::FrameRenderer() : scene3d_(particles_), ui_(&text_, sprites_, particles_) {}

FrameRenderer::~FrameRenderer() = default;

bool FrameRenderer::Init(const ProgramCache& cache, std::string* error) {
    if (!particles_.Init(cache, error) || !scene3d_.Init(cache, error) || !ui_.Init(cache, error))
        return false;
    std::string fontError;
    hasText_ = text_.Open(&fontError);
    if (!hasText_) {
        Log::Warning("No UI text: " + fontError);
        ui_.DisableText();
    }
    return true;
}

int FrameRenderer::Draw(int widthPixels, int heightPixels, bool skipUnchanged, bool* skipped) {
    if (skipped != nullptr)
        *skipped = false;
    // Lays out only what changed since the frame's own layout step (a scene loaded at its end).
    UiSystem::Get().LayoutIfNeeded();
    frame_.Collect();
    const Camera* camera = Camera::main();
    worldCanvases_.clear();
    screenCanvases_.clear();
    Canvas::RootCanvases(roots_);
    for (const Canvas* canvas : roots_) {
        (canvas->renderMode == Canvas::RenderMode::WorldSpace ? worldCanvases_ : screenCanvases_)
            .push_back(canvas);
    }

    // The whole frame on the CPU first: a frame that would hand the GPU exactly what the one on
    // screen did is not drawn again (an idle board costs next to nothing).
    Color background = camera != nullptr ? camera->backgroundColor : Color::black();
    CameraView view;
    ui_.BeginFrame();
    // Callbacks that hold one pointer fit std::function's own storage: no allocation.
    struct WorldCanvasPass {
        FrameRenderer* self;
        CameraView* view;
        const Camera* camera;
    } pass{this, &view, camera};
    if (camera != nullptr) {
        view = CameraView::Of(*camera);
        scene3d_.Prepare(frame_, view, worldCanvases_, [p = &pass](const Canvas& canvas) {
            p->self->ui_.PrepareWorld(canvas, p->self->frame_, *p->view, *p->camera);
        });
    }
    ui_.PrepareScreen(screenCanvases_, frame_, widthPixels, heightPixels);
    FrameDigest digest;
    digest.Add(widthPixels);
    digest.Add(heightPixels);
    digest.Add(background);
    digest.Add(camera != nullptr);
    if (camera != nullptr) {
        digest.Add(view.viewProjection);
        digest.Add(view.eye);
        digest.Add(view.forward);
        digest.Add(view.right);
        digest.Add(view.up);
        digest.Add(view.orthographic);
        digest.Add(view.heightAtUnitDepth);
        digest.Add(view.orthographicHeight);
        scene3d_.Digest(digest);
    }
    ui_.Digest(digest);
    digest.Add(FrameDigest::resourceChanges());

    int calls = 0;
    if (skipUnchanged && hasDrawn_ && digest.value() == lastDigest_) {
        if (skipped != nullptr)
            *skipped = true;
    } else {
        hasDrawn_ = true;
        lastDigest_ = digest.value();
        glViewport(0, 0, widthPixels, heightPixels);
        glClearColor(background.r, background.g, background.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (camera != nullptr)
            calls += scene3d_.Submit(
                view, [ui = &ui_](const Canvas&) { return ui->SubmitWorld(); }, observer_);
        observer_(FramePass::ScreenUi);
        calls += ui_.SubmitScreen();
    }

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

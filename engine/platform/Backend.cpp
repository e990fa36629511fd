// The current backend and the built-in headless default.
#include "engine/platform/Backend.h"

#include "engine/core/World.h"
#include "engine/device/Browser.h"
#include "engine/platform/headless/HeadlessBackend.h"

namespace engine {

namespace {

// Passes world resets on to whichever backend is current.
class BackendResetHook : public WorldSystem {
public:
    void OnFrame(FramePhase, const FrameTime&) override {}
    void OnWorldReset() override { Backend::Current().OnWorldReset(); }
};

Backend* current = nullptr;

void HookResets() {
    static bool hooked = [] {
        World::Get().AddSystem(FramePhase::EndOfFrame, new BackendResetHook());  // lives for the process
        return true;
    }();
    (void)hooked;
}

HeadlessBackend& Default() {
    static HeadlessBackend* backend = new HeadlessBackend();  // outlives every static user
    return *backend;
}

}  // namespace

Backend& Backend::Current() {
    HookResets();
    return current != nullptr ? *current : Default();
}

std::string Backend::ShippedPageAddress(const std::filesystem::path& page) {
    return Browser::FileAddress(page);
}

void Backend::SetCurrent(Backend* backend) {
    HookResets();
    current = backend;
}

}  // namespace engine

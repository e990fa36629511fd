// The current backend and the built-in headless default.
#include "engine/backend/Backend.h"

#include <cctype>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Passes world resets on to whichever backend is current.
class BackendResetHook : public WorldSystem {
public:
    void OnFrame(FramePhase, const FrameTime&) override {}
    // The backend is looked up at each reset, so the one hook still serves a backend set after it
    // was added.
    void OnWorldReset() override { Backend::Current().OnWorldReset(); }
};

Backend* current = nullptr;

// The static's initializer runs once, so however often Current and SetCurrent come through here, a
// single hook joins the world; a second would pass each reset on twice.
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
    return FileAddress(page);
}

std::string Backend::FileAddress(const std::filesystem::path& absolute) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (char ch : absolute.generic_string()) {
        // Unsigned, because std::isalnum is undefined for negative values and the shift below must
        // give an index from 0 to 15.
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            // One escape per byte: a space, 0x20, becomes %20, and a letter of two UTF-8 bytes
            // becomes two escapes.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void Backend::SetCurrent(Backend* backend) {
    HookResets();
    current = backend;
}

}  // namespace engine

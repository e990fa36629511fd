// Screenshot requests.
#include "engine/device/ScreenCapture.h"

#include <system_error>

#include "engine/backend/Backend.h"
#include "engine/core/Log.h"

namespace engine {

bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& path) {
    // A bare file name has no parent, and creating an empty path would fail.
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        // The error code decides, since create_directories also returns false when the folder
        // already exists.
        if (ec) {
            Log::Error("screenshot: cannot create " + path.parent_path().string() + ": " + ec.message());
            return false;
        }
    }
    return Backend::Current().CaptureScreen(path);
}

}  // namespace engine

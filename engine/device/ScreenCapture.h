// Saving what the window shows to a PNG file (developer screenshots).
#pragma once

#include <filesystem>

namespace engine {

class ScreenCapture {
public:
    /// Creates the parent folder and asks the backend to write the file; false (with an error
    /// line from the backend) when it could not, as in headless runs.
    static bool CaptureScreenshot(const std::filesystem::path& path);
};

}  // namespace engine

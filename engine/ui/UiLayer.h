// The layer that UI objects live on; game code asks whether a pointer hit lies on it.
#pragma once

namespace engine {

inline constexpr int kUiLayer = 5;

}  // namespace engine

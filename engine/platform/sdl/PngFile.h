// PNG files to and from SDL surfaces through stb's single-header coder, compiled into the program
// so that the window loads no image library.
#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace engine::sdl {

/// The picture as an RGBA surface (the caller frees it), or null with `error` saying why.
SDL_Surface* LoadPng(const std::filesystem::path& path, std::string* error = nullptr);
/// Writes a 32-bit RGBA surface (SDL_PIXELFORMAT_ABGR8888); false with `error` saying why.
bool SavePng(SDL_Surface* surface, const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace engine::sdl

// Preloaded into a windowed program by the window benchmarks: notes the moment of its first
// presented frame (its first SDL_GL_SwapWindow) in the file $SHELF_FIRST_SWAP_FILE, as
// nanoseconds on the monotonic clock, then lets the call through. With SHELF_FIRST_SWAP_EXIT set
// the program ends right after that frame (to profile a start on its own).
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static Swap real = [] {
        // The game loads SDL only as a dependency of its window module (a local scope), where
        // RTLD_NEXT cannot see it: ask the library that is already loaded instead.
        void* next = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
        if (next == nullptr) {
            if (void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD))
                next = dlsym(sdl, "SDL_GL_SwapWindow");
        }
        return reinterpret_cast<Swap>(next);
    }();
    static bool noted = false;
    if (!noted) {
        noted = true;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (const char* path = std::getenv("SHELF_FIRST_SWAP_FILE")) {
            if (FILE* f = std::fopen(path, "w")) {
                std::fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fclose(f);
            }
        }
    }
    if (real != nullptr)
        real(window);
    if (std::getenv("SHELF_FIRST_SWAP_EXIT") != nullptr)
        std::_Exit(0);
}

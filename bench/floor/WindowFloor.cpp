// The floor of the window: a trivial SDL2 program that opens a window like the game's (OpenGL ES
// 3.0 through libepoxy, same size), clears and swaps for a while, and exits. Its start time and
// memory are what any window costs here. With --shader it also draws a textured, blended quad
// with one shader program every frame: what any program that draws with shaders pays on top
// (with Mesa's software rasteriser, LLVM compiling that program and its variants). With
// --binary FILE too, the program is loaded from the driver's binary in FILE, written there when
// FILE is missing: a program that never starts the GLSL compiler.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
    vUv = aPosition * 0.5 + 0.5;
    gl_Position = vec4(aPosition * 0.5, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vec4(0.9, 0.8, 0.7, 0.8);
}
)";

GLuint Stage(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The file holds the binary's format, then the binary.
bool LoadBinary(GLuint program, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    GLenum format = 0;
    if (!in.read(reinterpret_cast<char*>(&format), sizeof format))
        return false;
    std::vector<char> binary{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    glProgramBinary(program, format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok == GL_TRUE;
}

void StoreBinary(GLuint program, const std::string& file) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    std::vector<char> binary(static_cast<std::size_t>(length > 0 ? length : 0));
    GLenum format = 0;
    glGetProgramBinary(program, length, nullptr, &format, binary.data());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&format), sizeof format);
    out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
}

// One program (from `binary` when that file holds it), one texture, one quad: returns false if
// the program does not link.
bool PrepareQuad(const std::string& binary) {
    GLuint program = glCreateProgram();
    if (binary.empty() || !LoadBinary(program, binary)) {
        glDeleteProgram(program);
        program = glCreateProgram();
        GLuint vertex = Stage(GL_VERTEX_SHADER, kVertex), fragment = Stage(GL_FRAGMENT_SHADER, kFragment);
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        if (!binary.empty())
            glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE)
            return false;
        if (!binary.empty())
            StoreBinary(program, binary);
    }
    glUseProgram(program);
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint array = 0, buffer = 0, texture = 0;
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    unsigned char pixels[64 * 64 * 4];
    for (int i = 0; i < 64 * 64 * 4; ++i) pixels[i] = static_cast<unsigned char>(i * 7);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960, frames = 60;
    bool shader = false;
    std::string binary;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--shader")
            shader = true;
        if (i + 1 == argc)
            break;
        if (a == "--size")
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        if (a == "--binary")
            binary = argv[i + 1];
        if (a == "--frames")
            frames = std::atoi(argv[i + 1]);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 2;
    }
    SDL_GL_SetSwapInterval(1);
    if (shader && !PrepareQuad(binary)) {
        std::fprintf(stderr, "the quad's shader program did not link\n");
        return 2;
    }
    for (int i = 0; i < frames; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        glClearColor(0.55f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (shader)
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
        SDL_Delay(16);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

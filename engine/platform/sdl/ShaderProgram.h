// A linked GLSL ES 3.00 program and its uniform locations. Needs a current OpenGL ES context.
#pragma once

#include <string>
#include <unordered_map>

namespace engine::sdl {

class ProgramCache;

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles both stages and links them, or loads what `cache` kept of the same program;
    /// false with the compiler's log in `error`.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               const ProgramCache& cache, std::string* error);
    void Use() const;
    /// -1 when the program has no such active uniform.
    int Uniform(const char* name);
    unsigned id() const { return program_; }

private:
    void Adopt(unsigned program);

    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine::sdl

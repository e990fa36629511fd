// Shader compilation and linking with readable error messages.
#include "engine/platform/sdl/ShaderProgram.h"

#include "engine/platform/sdl/Gl.h"
#include "engine/platform/sdl/ProgramCache.h"

#include <vector>

namespace engine::sdl {

namespace {

// Turns a vertex and a fragment source into one linked GL program, loading it from the program
// cache when it has one and otherwise compiling, linking and storing it. Build passes either
// result to Adopt, which deletes the program held before and empties the uniform locations read
// from it; a Build that fails leaves both as they were. Everything here acts on the current
// context, the destructor included.
std::string StageLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero. One byte is the least taken, so an empty log
    // still reads as an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const char* source, const char* name, std::string* error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error != nullptr) {
            *error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                     " shader: " + StageLog(shader);
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ != 0)
        glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                          const ProgramCache& cache, std::string* error) {
    // The zero byte marks where the first source ends: without it "ab" with "c" and "a" with "bc"
    // would give the cache the same text.
    const std::string sources = std::string(vertexSource) + '\0' + fragmentSource;
    if (cache.enabled()) {
        GLuint kept = glCreateProgram();
        if (cache.Load(name, sources, kept)) {
            Adopt(kept);
            return true;
        }
        glDeleteProgram(kept);
    }
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (vertex == 0)
        return false;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    cache.AskToKeep(program);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so the program keeps both until it is deleted
    // itself; this covers the failed link below too.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, text.data());
        if (error != nullptr)
            *error = std::string(name) + " program: " + text.data();
        glDeleteProgram(program);
        return false;
    }
    cache.Store(name, sources, program);
    Adopt(program);
    return true;
}

void ShaderProgram::Adopt(unsigned program) {
    if (program_ != 0)
        glDeleteProgram(program_);
    program_ = program;
    // Locations hold for one linked program only; the next may put the same name elsewhere.
    uniforms_.clear();
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end())
        return it->second;
    int location = glGetUniformLocation(program_, name);
    // A -1 is kept as well, so a uniform the program lacks is looked up in GL once per program.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace engine::sdl

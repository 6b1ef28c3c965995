// Compiling a GLSL shader stage, shared by the scene and interface renderers.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace render {

// The compiled stage, or 0 with the compiler's message appended to `log`.
GLuint CompileShader(GLenum kind, const char* source, std::string& log);

}  // namespace render

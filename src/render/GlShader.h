// Compiling a GLSL shader stage, shared by the scene and interface renderers.
#pragma once

// The desktop loads GL 3.3 core through libepoxy; the browser build has WebGL 2 (GLES 3.0).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace render {

// The shaders are written for GLSL 3.30 core and start with "#version 330 core"; that line is
// replaced by the platform's own (GLSL ES 3.00 with its precisions in the browser).
const char* GlslPreamble();

// Empty when a GL context fit for the renderers is current, else why not.
std::string GlContextProblem();

// The compiled stage, or 0 with the compiler's message appended to `log`.
GLuint CompileShader(GLenum kind, const char* source, std::string& log);

}  // namespace render

/*
 * Swaps a leading "#version" line for the platform's preamble, compiles the text as one stage, and
 * hands ownership of the shader object to the caller.
 */
#include "render/GlShader.h"

namespace render {

GLuint CompileShader(GLenum kind, const char* source, std::string& log) {
    std::string text = source;
    if (text.rfind("#version", 0) == 0) {
        const std::size_t eol = text.find('\n');
        text = GlslPreamble() + (eol == std::string::npos ? std::string() : text.substr(eol + 1));
    }
    // Points into text, which must stay unchanged until glShaderSource has copied it.
    const char* adapted = text.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &adapted, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log += buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace render

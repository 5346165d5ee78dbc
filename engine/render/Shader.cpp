/*
 * Turns a vertex and a fragment source into one linked GL program and sets its uniforms by name.
 * Load puts the prelude before each source, compiles both, links them and keeps the result only if
 * every step succeeds. The Set overloads write to whichever program is current, so Use must come
 * first.
 */
#include "engine/render/Shader.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

namespace {
// Returns 0 on failure with the shader object already deleted; otherwise the caller must delete
// it.
unsigned Compile(GLenum stage, std::string_view name, const std::string& src) {
  const GLuint s = glCreateShader(stage);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Debug("Shader " + std::string(name) + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Shader::~Shader() { Release(); }

void Shader::Release() {
  if (program_) glDeleteProgram(program_);
  // Zeroing the handle makes a second Release, such as the destructor's, do nothing.
  program_ = 0;
}

std::string Shader::Prelude() {
  if (gl_api::IsDesktop()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

bool Shader::Load(std::string_view name, std::string_view vertex, std::string_view fragment) {
  const std::string pre = Prelude();
  const unsigned vs = Compile(GL_VERTEX_SHADER, name, pre + std::string(vertex));
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, name, pre + std::string(fragment));
  // Checked only after both compiles, so one Load logs the errors of both stages.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL only marks attached shaders for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Debug("Shader " + std::string(name) + " does not link: " + log);
    glDeleteProgram(p);
    return false;
  }
  // The old program is replaced only now, so a failed reload leaves it usable.
  if (program_) glDeleteProgram(program_);
  program_ = p;
  return true;
}

void Shader::Use() const { glUseProgram(program_); }
// GL ignores writes to location -1, so Set does nothing for a missing name.
int Shader::Uniform(const char* name) const { return program_ ? glGetUniformLocation(program_, name) : -1; }
void Shader::Set(const char* name, int v) const { glUniform1i(Uniform(name), v); }
void Shader::Set(const char* name, float v) const { glUniform1f(Uniform(name), v); }
void Shader::Set(const char* name, const Vec3& v) const { glUniform3fv(Uniform(name), 1, glm::value_ptr(v)); }
void Shader::Set(const char* name, const Vec4& v) const { glUniform4fv(Uniform(name), 1, glm::value_ptr(v)); }
void Shader::Set(const char* name, const Mat4& m) const {
  // No transpose: glm matrices are already column-major, as GL expects.
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

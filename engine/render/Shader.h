#pragma once
// A GLSL program written in the common subset of GLSL 3.30 and GLSL ES 3.00; the version
// line (and ES precision defaults) is prepended at load, so one source serves both.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // False, with the compiler's log in a debug line, when either stage fails.
  bool Load(std::string_view name, std::string_view vertex, std::string_view fragment);
  // Frees the program; needs the context it was made in (the destructor calls this too).
  void Release();
  void Use() const;
  bool Valid() const { return program_ != 0; }
  // -1 (quietly) for a uniform the compiler dropped.
  int Uniform(const char* name) const;
  void Set(const char* name, int v) const;
  void Set(const char* name, float v) const;
  void Set(const char* name, const Vec3& v) const;
  void Set(const char* name, const Vec4& v) const;
  void Set(const char* name, const Mat4& m) const;

  // "#version 330 core" on desktop GL, "#version 300 es" plus precisions on GL ES.
  static std::string Prelude();

 private:
  unsigned program_ = 0;
};

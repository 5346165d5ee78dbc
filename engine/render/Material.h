#pragma once
// How a model is painted: named texture slots ("_MainTex" is the one the lit shader maps)
// and a tint. Materials hold textures by reference; the textures outlive them.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

class Material {
 public:
  static constexpr const char* kMainTexture = "_MainTex";

  std::string name;
  Vec4 color{1.0f};

  void SetTexture(std::string_view property, const Texture* texture) {
    if (texture) textures_[std::string(property)] = texture;
    else textures_.erase(std::string(property));
  }
  // Null when the slot is empty.
  const Texture* GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
  }
  const Texture* MainTexture() const { return GetTexture(kMainTexture); }

 private:
  std::map<std::string, const Texture*, std::less<>> textures_;
};

#pragma once
// The bridge to the phone build's Java side: open a class by name, call its static method,
// read its static field, call a method of an object, release class handles. Off the phone
// there is no bridge: IsAndroid() is false and every other call throws.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct JavaObject {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};
using JavaArg = std::variant<std::string, JavaObject>;

// Thrown by a bridge call that did not go through.
struct BridgeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PlatformBridge {
 public:
  virtual ~PlatformBridge() = default;
  virtual bool IsAndroid() const = 0;
  virtual JavaObject FindClass(const std::string& qualifiedName) = 0;
  virtual JavaObject CallStaticObject(JavaObject cls, const std::string& method) = 0;
  virtual JavaObject GetStaticObjectField(JavaObject cls, const std::string& field) = 0;
  virtual void Call(JavaObject object, const std::string& method, const std::vector<JavaArg>& args) = 0;
  virtual void ReleaseClass(JavaObject cls) = 0;
};

// The desktop: no Java anywhere.
class NoPlatformBridge final : public PlatformBridge {
 public:
  bool IsAndroid() const override { return false; }
  JavaObject FindClass(const std::string& name) override { throw BridgeError("no Java bridge: cannot open " + name); }
  JavaObject CallStaticObject(JavaObject, const std::string& m) override { throw BridgeError("no Java bridge: " + m); }
  JavaObject GetStaticObjectField(JavaObject, const std::string& f) override { throw BridgeError("no Java bridge: " + f); }
  void Call(JavaObject, const std::string& m, const std::vector<JavaArg>&) override { throw BridgeError("no Java bridge: " + m); }
  void ReleaseClass(JavaObject) override {}
};

namespace services {
PlatformBridge& Bridge();
// Installs a bridge; null puts the desktop's absent bridge back.
void SetBridge(std::unique_ptr<PlatformBridge> bridge);
}  // namespace services

#pragma once
// A Java bridge for tests: it claims to be the phone, hands out numbered objects, records
// every call ("FindClass a.b.C", "instance", "mInit 2 APPID", "recordEvent e k v",
// "GetStaticObjectField f", "ReleaseClass 1") and throws where the test says.
#include <map>
#include <string>
#include <vector>

#include "engine/services/PlatformBridge.h"

class FakePlatformBridge final : public PlatformBridge {
 public:
  bool android = true;
  // Method or class names whose call throws a BridgeError.
  std::vector<std::string> failing;
  std::vector<std::string> calls;

  bool IsAndroid() const override { return android; }
  JavaObject FindClass(const std::string& name) override {
    calls.push_back("FindClass " + name);
    Fail(name);
    return Next();
  }
  JavaObject CallStaticObject(JavaObject, const std::string& method) override {
    calls.push_back(method);
    Fail(method);
    return Next();
  }
  JavaObject GetStaticObjectField(JavaObject, const std::string& field) override {
    calls.push_back("GetStaticObjectField " + field);
    Fail(field);
    return Next();
  }
  void Call(JavaObject object, const std::string& method, const std::vector<JavaArg>& args) override {
    std::string line = method;
    for (const auto& a : args) {
      if (const auto* s = std::get_if<std::string>(&a))
        line += " " + *s;
      else
        line += " #" + std::to_string(std::get<JavaObject>(a).id);
    }
    calls.push_back(line);
    Fail(method);
  }
  void ReleaseClass(JavaObject cls) override { calls.push_back("ReleaseClass #" + std::to_string(cls.id)); }

 private:
  void Fail(const std::string& what) {
    for (const auto& f : failing)
      if (f == what) throw BridgeError(what + " failed");
  }
  JavaObject Next() { return JavaObject{++next_}; }
  uint64_t next_ = 0;
};

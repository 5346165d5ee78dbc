// Makes the match's navigation mesh when the game is built, so no run has to:
// writes a C++ source holding Detour's data and the fingerprint of the settings it fits.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "game/scenes/MatchNav.h"

namespace {
void WriteArray(std::ofstream& out, const char* name, std::span<const uint8_t> bytes) {
  out << "const uint8_t " << name << "[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 24 == 0) out << "\n   ";
    out << ' ' << static_cast<unsigned>(bytes[i]) << ',';
  }
  out << "\n};\n";
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  const NavMeshSettings settings = scenes::MatchNavSettings();
  const std::vector<uint8_t> data = NavMesh::BuildData(settings);
  if (data.empty()) {
    std::fprintf(stderr, "elevens-navbake: the match's navigation mesh could not be built\n");
    return 1;
  }
  const std::vector<uint8_t> fingerprint = NavMesh::Fingerprint(settings);
  const std::string path = argv[1];
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << "// Made by elevens-navbake from scenes::MatchNavSettings(); do not edit.\n"
           "#include \"game/scenes/MatchNav.h\"\n\nnamespace {\n";
    WriteArray(out, "kFingerprint", fingerprint);
    WriteArray(out, "kData", data);
    out << "}  // namespace\n\nNavBake scenes::BakedMatchNav() { return {kFingerprint, kData}; }\n";
    if (!out.flush()) {
      std::fprintf(stderr, "elevens-navbake: cannot write %s\n", temp.c_str());
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::fprintf(stderr, "elevens-navbake: cannot write %s: %s\n", path.c_str(), ec.message().c_str());
    return 1;
  }
  return 0;
}

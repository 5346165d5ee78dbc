// The match's navigation mesh made at build time is the one its settings build now.
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "game/scenes/MatchNav.h"

namespace {
// Compares the baked navigation mesh with one built now from the same settings, first by
// fingerprint and then byte for byte, and checks that the baked bytes load into a mesh with
// polygons.
TEST(MatchNav, TheBakedMeshIsTheOneTheSettingsBuild) {
  const NavMeshSettings settings = scenes::MatchNavSettings();
  const NavBake baked = scenes::BakedMatchNav();
  const std::vector<uint8_t> fingerprint = NavMesh::Fingerprint(settings);
  EXPECT_TRUE(std::equal(fingerprint.begin(), fingerprint.end(), baked.fingerprint.begin(), baked.fingerprint.end()));
  const std::vector<uint8_t> data = NavMesh::BuildData(settings);
  // Two empty ranges compare equal, so an empty build has to stop the test here.
  ASSERT_FALSE(data.empty());
  EXPECT_TRUE(std::equal(data.begin(), data.end(), baked.data.begin(), baked.data.end()))
      << "baked " << baked.data.size() << " bytes, built " << data.size();
  const auto mesh = NavMesh::FromData(settings, baked.data);
  ASSERT_TRUE(mesh);
  EXPECT_GT(mesh->PolygonCount(), 0);
}
}  // namespace

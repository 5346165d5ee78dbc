// Whole matches of a few seeds, teams and formations against reports stored in
// tests/scenarios/golden/: a change meant to move no behaviour must leave them byte for
// byte the same (the wall time is left out). A change that alters play on purpose
// regenerates them with
//   ELEVENS_UPDATE_GOLDEN=1 build/debug/tests/test_scenarios --gtest_filter='*GoldenReports*'
// and the diff of the files shows what moved.
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/core/Prefs.h"
#include "game/run/HeadlessMatch.h"
#include "tests/support/TestSupport.h"

namespace {
struct Golden {
  unsigned long long seed;
  int teamA, teamB, formation;
};

void PrintTo(const Golden& g, std::ostream* os) {
  *os << "seed " << g.seed << ", teams " << g.teamA << "-" << g.teamB << ", formation " << g.formation;
}

std::string FileOf(const Golden& g) {
  return std::string(ELEVENS_SOURCE_DIR) + "/tests/scenarios/golden/seed" + std::to_string(g.seed) + "-a" +
         std::to_string(g.teamA) + "-b" + std::to_string(g.teamB) + "-f" + std::to_string(g.formation) + ".json";
}

class GoldenReports : public EngineTest, public ::testing::WithParamInterface<Golden> {};

TEST_P(GoldenReports, MatchTheStoredCopy) {
  const Golden& g = GetParam();
  MatchOptions o;
  o.seed = g.seed;
  o.teamA = g.teamA;
  o.teamB = g.teamB;
  o.formation = g.formation;
  MatchReport r = PlayHeadlessMatch(o);
  r.wallSeconds = 0;
  const std::string fresh = r.ToJson();

  const std::string path = FileOf(g);
  const char* update = std::getenv("ELEVENS_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path) << fresh;
    GTEST_SKIP() << "wrote " << path;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << "no stored report " << path;
  std::stringstream stored;
  stored << in.rdbuf();
  EXPECT_EQ(fresh, stored.str()) << "the match of " << path << " played differently";
}

INSTANTIATE_TEST_SUITE_P(SeedsTeamsFormations, GoldenReports,
                         ::testing::Values(Golden{1, 0, 6, 0}, Golden{7, 3, 5, 1}, Golden{12, 9, 2, 2},
                                           Golden{21, 4, 10, 3}, Golden{33, 1, 8, 4}));
}  // namespace

#include "game/scenes/MatchNav.h"

#include "game/model/Match.h"
#include "game/model/MatchLayout.h"

namespace scenes {
NavMeshSettings MatchNavSettings() {
  NavMeshSettings nav;
  // Footballers keep their distance mostly through their markers: they only swerve late.
  nav.crowd.collisionRangeRadii = 8.0f;
  nav.boundsMin = {-layout::kBoardX, -layout::kBoardZ};
  nav.boundsMax = {layout::kBoardX, layout::kBoardZ};
  for (float sz : {1.0f, -1.0f}) {
    const float zMid = sz * (layout::kGoalLineZ + layout::kNetDepth * 0.5f);
    nav.obstacles.push_back({{0.0f, layout::kGoalHeight * 0.5f, zMid},
                             {layout::kGoalHalfWidth + 1.0f, layout::kGoalHeight * 0.5f, layout::kNetDepth * 0.5f + 0.5f}});
  }
  return nav;
}
}  // namespace scenes

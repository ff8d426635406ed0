// The camera on the shipped bridge: it looks down on every row while the start
// countdown shows the hint, comes back behind the jumper for the round, and looks down
// through the hole when the jumper breaks through.
#include <gtest/gtest.h>

#include <cmath>

#include "glass/break_glass.h"
#include "glass/bridge_camera.h"
#include "glass_fixture.h"
#include "view/camera.h"

namespace ft::test {

namespace {

glass::BridgeCamera& rig(GlassRun& run) {
  return *run.rt.get<glass::BridgeCamera>("CameraRig");
}

}  // namespace

TEST(GlassCamera, OverviewDuringTheCountdownThenBehindTheJumperThenDownIntoTheDrop) {
  GlassRun run;
  run.open();
  glass::BridgeCamera& cam = rig(run);
  const Vec3 behind = run.at() + cam.offset;
  EXPECT_LT((cam.transform().position() - behind).length(), 0.01f) << "home screen";

  run.start(2.0);  // the long blink is on
  EXPECT_TRUE(cam.overview());
  EXPECT_LT((cam.transform().position() - cam.overviewPosition).length(), 5.0f);
  // Pitched down most of the way, so the rows are seen from above.
  const Vec3 fwd = cam.transform().forward();
  EXPECT_LT(fwd.y, -0.6f);
  // Every row lies within the camera's view while the hint shows.
  const Camera& view = *cam.gameObject().getComponentInChildren<Camera>();
  for (auto* row : run.rows()) {
    const Vec3 toRow = (row->transform().position() - view.transform().position()).normalized();
    EXPECT_GT(dot(toRow, view.transform().forward()),
              std::cos(view.fieldOfView * 0.5f * 0.0174533f))
        << row->gameObject().name();
  }

  run.rt.seconds(3.0);  // GO at 3.8 s; the rig is back behind the jumper
  EXPECT_FALSE(cam.overview());
  EXPECT_LT((cam.transform().position() - (run.at() + cam.offset)).length(), 0.5f);
  EXPECT_GT(cam.transform().forward().y, -0.1f) << "the rig's own pitch is gone";

  // Onto the fragile panel of the first row: the rig goes over the hole and looks down.
  auto* first = run.rows().front();
  const bool leftBreaks = first->Glass_Obj[0]->getComponent<glass::BreakGlass>()->BreakByImpulse;
  run.rt.press(leftBreaks ? "LeftButton" : "RightButton");
  ASSERT_TRUE(run.until([&] { return run.at().y < cam.followBelow - 1; }, 4));
  run.rt.seconds(0.5);
  const Vec3 over = cam.transform().position();
  EXPECT_NEAR(over.x, run.at().x + cam.fallOffset.x, 0.5f);
  EXPECT_NEAR(over.z, run.at().z + cam.fallOffset.z, 0.5f);
  EXPECT_LT(view.transform().forward().y, -0.8f) << "looking down into the drop";
}

}  // namespace ft::test

// Several shape batches in one frame (each sorted near to far on its own), a part lit
// alike at every level of detail, parts placed by their renderer's center and size, and
// blob shadows whose surface changes under them or that move off it.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "gl_fixture.h"
#include "physics/physics.h"
#include "ui/text_mesh.h"
#include "view/view.h"

namespace ft::test {
namespace {

// A camera above and behind the origin looking down at it, over a light floor plane
// with no collider (shadows fall to the y = 0 ground there).
class Batches : public Picture {
 protected:
  void SetUp() override {
    Picture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    World& wd = rt->world();
    GameObject& cam = wd.createObject("Cam");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.transform().setPosition({0, 4, -7});
    cam.transform().lookAt({0, 0.5f, 0});
    GameObject& floor = wd.createObject("Floor");
    auto* mr = floor.addComponent<MeshRenderer>();
    mr->shape = "plane";
    floor.transform().setLocalScale({40, 1, 40});
  }
  // `material` is one of the fixture's (tests/engine/render/data/materials.json).
  GameObject& shape(const char* name, const char* s, const char* material, Vec3 at, Vec3 scale) {
    GameObject& o = rt->world().createObject(name);
    auto* mr = o.addComponent<MeshRenderer>();
    mr->shape = s;
    mr->materials = {material};
    o.transform().setPosition(at);
    o.transform().setLocalScale(scale);
    return o;
  }
  Pixel onScreen(Vec3 world) {
    Vec3 s = Camera::main()->worldToScreenPoint(world);
    return at(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  static int brightness(Pixel p) { return p.r + p.g + p.b; }
};

bool looksLike(Pixel p, std::string_view material) {
  if (material == "Red") return p.r > 100 && p.r > 2 * p.g && p.r > 2 * p.b;
  if (material == "Green") return p.g > 150 && p.g > 2 * p.r && p.g > 2 * p.b;
  if (material == "Yellow") return p.r > 100 && p.g > 100 && p.b < p.r / 2;
  return p.b > 100 && p.b > p.r + 30;  // Blue
}

TEST_F(Batches, ShapesOfSeveralBatchesEachDrawInTheirOwnColourAndPlace) {
  // Two boxes of one batch, a cone and a big close sphere (high detail) of their own,
  // over the floor plane.
  struct Case {
    const char* name;
    const char* shape;
    const char* material;
    Vec3 at;
    float size;
  };
  const Case cases[] = {
      {"BoxA", "box", "Red", {-2.5f, 0.5f, 0}, 1},
      {"BoxB", "box", "Yellow", {2.5f, 0.5f, 0}, 1},
      {"Cone", "cone", "Red", {-1, 0.5f, 2}, 1},
      {"Ball", "sphere", "Blue", {0.5f, 1, -1}, 1.6f},
  };
  for (const Case& c : cases) shape(c.name, c.shape, c.material, c.at, Vec3::one() * c.size);
  frame();
  EXPECT_GT(renderer->stats().instances, 4);
  for (const Case& c : cases) {
    Pixel p = onScreen(c.at);
    EXPECT_TRUE(looksLike(p, c.material)) << c.name << ": " << p.r << "," << p.g << "," << p.b;
  }
}

TEST_F(Batches, APartLooksAlikeAtEveryLevelOfDetail) {
  // A sphere at the origin, about 7.6 m from the camera: 1.2 m across it is drawn at full
  // detail and lit per pixel, 15 cm across at the lowest and lit per vertex (another
  // program, built only when the first such part shows). The middle of it should look
  // the same: light, rim and emissive alike.
  // A box the same: lit per pixel from its surface when large, per vertex from its
  // faces' normals when small.
  const char* materials[] = {"Blue", "Red", "LightGreen"};
  for (const char* s : {"sphere", "box"})
    for (const char* m : materials) {
      SCOPED_TRACE(std::string(s) + " " + m);
      Pixel seen[2];
      const float sizes[2] = {1.2f, 0.15f};
      for (int i = 0; i < 2; ++i) {
        GameObject& o = shape("Part", s, m, {0, 0.5f, 0}, Vec3::one() * sizes[i]);
        frame();
        seen[i] = onScreen({0, 0.5f, 0});
        rt->world().destroy(o);
        frame();
      }
      const auto text = [](Pixel p) {
        return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
      };
      SCOPED_TRACE("per pixel " + text(seen[0]) + ", per vertex " + text(seen[1]));
      EXPECT_TRUE(looksLike(seen[1], m == std::string_view("LightGreen") ? "Green" : m));
      EXPECT_NEAR(seen[1].r, seen[0].r, 12);
      EXPECT_NEAR(seen[1].g, seen[0].g, 12);
      EXPECT_NEAR(seen[1].b, seen[0].b, 12);
    }
}

TEST_F(Batches, APartPlacedByItsRendererDrawsWhereTheSameChildObjectDraws) {
  // A limb under a turned, unevenly scaled joint, once as a child object and once as the
  // joint's own renderer with the child's position and scale as center and size; and a
  // joint carrying two renderers, each placed on its own, and a text by its center.
  frame();
  const std::vector<uint8_t> empty = pixels;
  const auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
      n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) >
           24;
    return n;
  };
  struct Part {
    const char* shape;
    const char* material;
    Vec3 center, size;
  };
  const Part parts[] = {{"box", "Red", {0.3f, -0.6f, 0.1f}, {0.3f, 1.2f, 0.4f}},
                        {"sphere", "Blue", {-0.4f, 0.5f, 0}, {0.5f, 0.35f, 0.5f}}};
  std::vector<uint8_t> seen[2];
  for (int placed = 0; placed < 2; ++placed) {
    GameObject& joint = rt->world().createObject("Joint");
    joint.transform().setPosition({0.2f, 1.2f, 0.5f});
    joint.transform().setEulerAngles({20, 35, -15});
    joint.transform().setLocalScale({1.3f, 0.8f, 1});
    for (const Part& p : parts) {
      GameObject& at = placed ? joint : rt->world().createObject("Limb", &joint.transform());
      auto* mr = at.addComponent<MeshRenderer>();
      mr->shape = p.shape;
      mr->materials = {p.material};
      if (placed) {
        mr->center = p.center;
        mr->size = p.size;
      } else {
        at.transform().setLocalPosition(p.center);
        at.transform().setLocalScale(p.size);
      }
    }
    const Vec3 label{0.1f, 0.2f, -0.3f};
    GameObject& sign = placed ? joint : rt->world().createObject("Sign", &joint.transform());
    auto* text = sign.addComponent<TextMesh>();
    text->text = "42";
    text->characterSize = 0.5f;
    text->color = {0, 0, 0, 1};  // on the light floor
    if (placed)
      text->center = label;
    else
      sign.transform().setLocalPosition(label);
    seen[placed] = frame();
    rt->world().destroy(joint);
    frame();
  }
  EXPECT_GT(differing(seen[0], empty), 2000) << "the limbs should cover a good part of the view";
  EXPECT_LT(differing(seen[0], seen[1]), 40) << "placed by the renderer, the limbs moved";
}

TEST_F(Batches, ShadowMovesDownWhenTheSurfaceBelowGoesAway) {
  GameObject& table = shape("Table", "box", "Blue", {0, 0.5f, 0}, {2, 1, 2});
  table.addComponent<BoxCollider>();
  GameObject& ball = shape("Ball", "sphere", "Red", {0, 3, 0}, Vec3::one() * 0.6f);
  ball.getComponent<MeshRenderer>()->castShadow = true;
  frame();
  Pixel onTable = onScreen({0, 1, 0}), tableEdge = onScreen({0.8f, 1, -0.8f});
  EXPECT_LT(brightness(onTable), brightness(tableEdge) - 30) << "no shadow on the table top";

  rt->world().destroy(table);
  for (int i = 0; i < 10; ++i) frame();  // a caster's surface may be reused a few frames
  Pixel onFloor = onScreen({0, 0, 0}), floorBeside = onScreen({1.5f, 0, 0});
  EXPECT_LT(brightness(onFloor), brightness(floorBeside) - 30) << "no shadow on the floor";

  // And it follows a caster that moves off across the floor.
  ball.transform().setPosition({-2.5f, 3, 1});
  frame();
  EXPECT_LT(brightness(onScreen({-2.5f, 0, 1})), brightness(onScreen({-2.5f, 0, -0.5f})) - 30);
  EXPECT_GT(brightness(onScreen({0, 0, 0})), brightness(onFloor) + 30) << "shadow left behind";
}

TEST_F(Batches, DetailsAFewPixelsAcrossAreLeftOut) {
  // The camera is about 7 m from the origin: a 2 cm box there spans a pixel or two, a
  // 10 cm one several. Only parts marked as details may go.
  struct Case {
    bool detail;
    float size;
    bool drawn;
  };
  const Case cases[] = {{true, 0.02f, false}, {false, 0.02f, true}, {true, 0.1f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.detail ? "detail " : "part ") << c.size);
    GameObject& o = shape("Speck", "box", "Red", {0, 0.5f, 0}, Vec3::one() * c.size);
    o.getComponent<MeshRenderer>()->detail = c.detail;
    frame();
    const int floorOnly = 1;
    EXPECT_EQ(renderer->stats().instances, floorOnly + (c.drawn ? 1 : 0));
    rt->world().destroy(o);
    frame();
  }
}

TEST_F(Batches, TextTooSmallToReadOrOutOfViewIsLeftOut) {
  struct Case {
    const char* what;
    float size;  // line height in metres
    Vec3 at;
    bool drawn;
  };
  const Case cases[] = {
      {"legible", 0.5f, {0, 0.5f, 0}, true},
      {"a pixel tall", 0.01f, {0, 0.5f, 0}, false},
      {"behind the camera", 0.5f, {0, 4, -12}, false},
  };
  frame();
  const int without = renderer->stats().drawCalls;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& o = rt->world().createObject("Sign");
    auto* t = o.addComponent<TextMesh>();
    t->text = "456";
    t->characterSize = c.size;
    o.transform().setPosition(c.at);
    frame();
    EXPECT_EQ(renderer->stats().drawCalls, without + (c.drawn ? 1 : 0));
    rt->world().destroy(o);
    frame();
  }
}

}  // namespace
}  // namespace ft::test

// Mesh renderers: material slots, shapes, copies, and the view types' schemas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world.h"
#include "view/view.h"

namespace ft {
namespace {

using Names = std::vector<std::string>;

// Gives each test a fresh world whose log messages land in lines, so a test can count what was
// logged. The view types go into the global registry, where the schema test looks them up.
class RendererTest : public ::testing::Test {
 protected:
  RendererTest() {
    registerViewTypes(TypeRegistry::global());
    world.logHub().setEcho(false);
    world.logHub().addSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  World world;
  std::vector<std::string> lines;
};

TEST_F(RendererTest, SetMaterialSwapsOneSlotOnly) {
  auto* mr = world.createObject("Guard").addComponent<MeshRenderer>();
  mr->materials = {"Skin", "GuardPink", "GuardMask"};
  struct Case {
    int slot;
    Names after;
    bool refused;
  };
  // Valid slots run from 0 to 2 here. 3 is one past the end and -1 is below the start; both must
  // leave the list untouched and log one line.
  for (const Case& c : {Case{1, {"Skin", "Red", "GuardMask"}, false},
                        Case{0, {"Red", "GuardPink", "GuardMask"}, false},
                        Case{2, {"Skin", "GuardPink", "Red"}, false},
                        Case{3, {"Skin", "GuardPink", "GuardMask"}, true},
                        Case{-1, {"Skin", "GuardPink", "GuardMask"}, true}}) {
    SCOPED_TRACE(c.slot);
    // The rows share one renderer, so its materials and the log start over each time.
    mr->materials = {"Skin", "GuardPink", "GuardMask"};
    lines.clear();
    mr->setMaterial(c.slot, "Red");
    EXPECT_EQ(mr->materials, c.after);
    EXPECT_EQ(mr->material(c.slot), c.refused ? "" : "Red");
    ASSERT_EQ(lines.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_NE(lines[0].find("no material slot " + std::to_string(c.slot)), std::string::npos);
    }
  }
}

TEST_F(RendererTest, CopiesOwnTheirMaterials) {
  // A shard set (one slot) and a guard (three): the copy's material changes, the
  // template's stays.
  for (const Names& mats : {Names{"GlassClear"}, Names{"Skin", "GuardPink", "GuardMask"}}) {
    SCOPED_TRACE(mats.size());
    GameObject& tmpl = world.createTemplate("Shards");
    auto* t = tmpl.addComponent<MeshRenderer>();
    t->shape = "quad";
    t->materials = mats;
    t->castShadow = true;
    GameObject& copy = world.instantiate(tmpl);
    auto* mr = copy.getComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_EQ(mr->shape, "quad");
    EXPECT_TRUE(mr->castShadow);
    EXPECT_EQ(mr->materials, mats);
    // If the copy shared its list with the template, this write would show up in t->materials,
    // which the last two checks compare with mats.
    mr->setMaterial(0, "GlassShard");
    EXPECT_EQ(mr->material(0), "GlassShard");
    EXPECT_EQ(t->material(0), mats[0]);
    EXPECT_EQ(t->materials, mats);
  }
}

TEST_F(RendererTest, DrawnOnlyWhenVisibleEnabledAndActive) {
  GameObject& figure = world.createObject("Figure");
  // Head is a child of Figure, so turning Figure off shows that an inactive parent is enough to
  // stop drawing.
  auto* mr = world.createObject("Head", &figure.transform()).addComponent<MeshRenderer>();
  EXPECT_TRUE(mr->drawn());
  mr->visible = false;
  EXPECT_FALSE(mr->drawn());
  // Each condition is put back before the next is broken, so each false result has a single cause.
  mr->visible = true;
  figure.setActive(false);
  EXPECT_FALSE(mr->drawn());
  figure.setActive(true);
  mr->setEnabled(false);
  EXPECT_FALSE(mr->drawn());
}

TEST(MeshShapes, EveryShapeNameReadsBack) {
  for (const char* n : {"box", "sphere", "capsule", "cylinder", "plane", "quad", "cone"}) {
    auto s = meshShapeFromName(n);
    ASSERT_TRUE(s.has_value()) << n;
    EXPECT_STREQ(meshShapeName(*s), n);
  }
  // Names match exactly, case included; an empty or unknown name gives no shape rather than a
  // default one.
  for (const char* n : {"", "Box", "torus"}) EXPECT_FALSE(meshShapeFromName(n).has_value()) << n;
}

TEST_F(RendererTest, ViewSchemasReachTheirOwnMembers) {
  // A distinct value for every field, then read them all back: two fields bound to one
  // member, or a field bound to the wrong one, shows as a mismatch.
  GameObject& o = world.createObject("Probe");
  o.addComponent<Camera>();
  o.addComponent<MeshRenderer>();
  o.addComponent<Light>();
  for (const char* type : {"Camera", "MeshRenderer", "Light"}) {
    SCOPED_TRACE(type);
    const TypeInfo* ti = TypeRegistry::global().find(type);
    ASSERT_NE(ti, nullptr);
    Component* c = ti->findOn(o);
    ASSERT_NE(c, nullptr);
    std::vector<FieldValue> written;
    // k counts the fields of a type from 1 and feeds the values: in third place a float gets 3.5,
    // a string s3 and a colour 0.03, 0.06, 0.09. Bools alternate, false for odd k and true for
    // even.
    int k = 0;
    for (const FieldInfo& f : ti->fields) {
      ++k;
      FieldValue v;
      switch (f.type.kind) {
        case FieldKind::Bool:
          v = FieldValue(k % 2 == 0);
          break;
        case FieldKind::Float:
          v = FieldValue(0.5f + static_cast<float>(k));
          break;
        case FieldKind::String:
          v = FieldValue("s" + std::to_string(k));
          break;
        case FieldKind::Color:
          v = FieldValue(Color{0.01f * k, 0.02f * k, 0.03f * k, 1});
          break;
        case FieldKind::Vec3:
          v = FieldValue(Vec3{0.5f * k, 0.25f * k, -0.5f * k});
          break;
        case FieldKind::Array:
          v = FieldValue(FieldArray{FieldValue("m" + std::to_string(k))});
          break;
        default:
          // FAIL returns from the test, so a schema field of another kind needs its own case here
          // before this can pass.
          FAIL() << "unexpected field kind for " << f.name;
      }
      f.set(*c, v);
      written.push_back(v);
    }
    // Reading starts only after all writes are done. With two fields on one member, the later
    // write would replace the earlier value, and the earlier field would read back wrong.
    for (size_t i = 0; i < ti->fields.size(); ++i)
      EXPECT_EQ(ti->fields[i].get(*c), written[i]) << ti->fields[i].name;
  }
  // The loop above covers only the fields a schema lists, so one left out would go unnoticed
  // there; these names must exist for Camera.
  const TypeInfo* cam = TypeRegistry::global().find("Camera");
  for (const char* f :
       {"fieldOfView", "nearClip", "farClip", "background", "fogDensity", "fogColor"})
    EXPECT_NE(cam->field(f), nullptr) << f;
}

}  // namespace
}  // namespace ft

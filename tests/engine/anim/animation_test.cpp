// The clip player on a small figure: playing by name, wrap modes, speeds, the
// enabled switch, scaled time and binding to parts that come and go.
#include "anim_fixture.h"

namespace ft::test {
namespace {

constexpr float kDt = 0.125f;  // exact in binary: clip times add up without drift

class AnimationTest : public AnimWorld {
 protected:
  Animation* player(GameObject& o, std::vector<std::string> clips, std::string def = "") {
    auto* a = o.addComponent<Animation>();
    a->clips = std::move(clips);
    a->defaultClip = std::move(def);
    return a;
  }
  float x(GameObject& o) { return o.transform().localPosition().x; }
};

TEST_F(AnimationTest, WrapModesDecideThePoseAndWhetherItStillPlays) {
  struct Case {
    const char* clip;
    float seconds;
    float wantX;
    bool wantPlaying;
  } cases[] = {
      {"Slide", 0.5f, 5, true},
      {"Slide", 1.5f, 10, false},
      {"SlideLoop", 1.25f, 2.5f, true},
      {"SlidePingPong", 1.25f, 7.5f, true},
      {"SlidePingPong", 2.25f, 2.5f, true},
      {"SlideClamp", 1.5f, 10, true},
  };
  for (const Case& c : cases) {
    GameObject& o = makeFigure(c.clip);
    Animation* a = player(o, {c.clip});
    a->play(c.clip);
    frames(static_cast<int>(c.seconds / kDt), kDt);
    EXPECT_NEAR(x(o), c.wantX, 1e-4f) << c.clip << " at " << c.seconds;
    EXPECT_EQ(a->isPlaying(), c.wantPlaying) << c.clip << " at " << c.seconds;
    EXPECT_EQ(a->isPlaying(c.clip), c.wantPlaying) << c.clip;
    world.destroy(o);
  }
}

TEST_F(AnimationTest, PlayingTheCurrentClipDoesNotRestartIt) {
  GameObject& o = makeFigure();
  Animation* a = player(o, {"SlideLoop", "Slide"});
  a->play("SlideLoop");
  frames(3, kDt);
  a->play("SlideLoop");  // as a behaviour does every frame
  frames(1, kDt);
  EXPECT_FLOAT_EQ(a->time(), 0.5f);
  EXPECT_NEAR(x(o), 5, 1e-4f);
  a->play("Slide");  // another clip starts from its beginning
  frames(1, kDt);
  EXPECT_EQ(a->currentClip(), "Slide");
  EXPECT_NEAR(x(o), 1.25f, 1e-4f);
}

TEST_F(AnimationTest, AOnceClipThatRanThroughStartsAgainWhenPlayed) {
  GameObject& o = makeFigure();
  Animation* a = player(o, {"Slide"});
  a->play("Slide");
  frames(9, kDt);
  ASSERT_FALSE(a->isPlaying());
  EXPECT_NEAR(x(o), 10, 1e-4f);  // the last pose stays
  a->play("Slide");
  frames(2, kDt);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_NEAR(x(o), 2.5f, 1e-4f);
}

TEST_F(AnimationTest, UnknownOrBadClipsAreLoggedOnceAndChangeNothing) {
  GameObject& o = makeFigure("Bot");
  Animation* a = player(o, {"SlideLoop", "NotInLibrary"});
  a->play("SlideLoop");
  frames(2, kDt);
  for (int i = 0; i < 3; ++i) {
    a->play("NotListed");
    a->play("NotInLibrary");
  }
  frames(1, kDt);
  EXPECT_TRUE(a->isPlaying("SlideLoop"));
  EXPECT_FLOAT_EQ(a->time(), 0.375f);
  EXPECT_EQ(countLines("Animation on 'Bot': no clip 'NotListed' in its clips"), 1u);
  EXPECT_EQ(countLines("Animation on 'Bot': clip 'NotInLibrary' skipped: no clip 'NotInLibrary'"),
            1u);
  a->stop();
  a->play();  // no default clip
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(countLines("no default clip"), 1u);
}

TEST_F(AnimationTest, ClipSpeedAndPlayerSpeedMultiply) {
  GameObject& o = makeFigure();
  Animation* a = player(o, {"SlideLoop"});
  a->setSpeed("SlideLoop", 0.5f);  // set before playing: kept for the clip
  a->play("SlideLoop");
  frames(2, kDt);
  EXPECT_NEAR(x(o), 1.25f, 1e-4f);
  a->speed = 4;
  frames(1, kDt);
  EXPECT_NEAR(x(o), 1.25f + 2.5f, 1e-4f);
  EXPECT_FLOAT_EQ(a->clipSpeed("SlideLoop"), 0.5f);
}

TEST_F(AnimationTest, DisabledOrInactiveHoldsTimeAndPose) {
  GameObject& o = makeFigure();
  Animation* a = player(o, {"SlideLoop"});
  a->play("SlideLoop");
  frames(2, kDt);
  a->setEnabled(false);
  o.transform().setLocalPosition({-1, 0, 0});  // nothing samples over it
  frames(4, kDt);
  EXPECT_FLOAT_EQ(a->time(), 0.25f);
  EXPECT_FLOAT_EQ(x(o), -1);
  EXPECT_TRUE(a->isPlaying());
  a->setEnabled(true);
  frames(1, kDt);
  EXPECT_NEAR(x(o), 3.75f, 1e-4f);
  o.setActive(false);
  frames(4, kDt);
  EXPECT_FLOAT_EQ(a->time(), 0.375f);
  o.setActive(true);
  frames(1, kDt);
  EXPECT_FLOAT_EQ(a->time(), 0.5f);
}

TEST_F(AnimationTest, RunsOnScaledTime) {
  GameObject& o = makeFigure();
  Animation* a = player(o, {"SlideLoop"});
  a->play("SlideLoop");
  frames(2, kDt);
  world.setTimeScale(0);
  frames(5, kDt);
  EXPECT_FLOAT_EQ(a->time(), 0.25f);
  EXPECT_NEAR(x(o), 2.5f, 1e-4f);
  world.setTimeScale(0.5f);
  frames(2, kDt);
  EXPECT_FLOAT_EQ(a->time(), 0.375f);
}

TEST_F(AnimationTest, DefaultClipPlaysByItselfUnlessSomethingElseWasPlayed) {
  world.beginConstruction();  // as the scene loader builds: fields set before Awake
  GameObject& autoOn = makeFigure("AutoOn");
  player(autoOn, {}, "SlideLoop");
  GameObject& autoOff = makeFigure("AutoOff");
  player(autoOff, {}, "SlideLoop")->playAutomatically = false;
  GameObject& overridden = makeFigure("Overridden");
  player(overridden, {"Slide"}, "SlideLoop");
  world.endConstruction();
  overridden.getComponent<Animation>()->play("Slide");
  frames(1, kDt);
  EXPECT_TRUE(autoOn.getComponent<Animation>()->isPlaying("SlideLoop"));
  EXPECT_FALSE(autoOff.getComponent<Animation>()->isPlaying());
  EXPECT_TRUE(overridden.getComponent<Animation>()->isPlaying("Slide"));
  autoOff.getComponent<Animation>()->play();
  EXPECT_TRUE(autoOff.getComponent<Animation>()->isPlaying("SlideLoop"));
}

TEST_F(AnimationTest, CopiesOfATemplateCarryTheirClipsThroughTheSchema) {
  GameObject& tpl = world.createTemplate("Member");
  auto* a = tpl.addComponent<Animation>();
  a->clips = {"Wave"};
  a->defaultClip = "SlideLoop";
  a->speed = 2;
  GameObject& copy = world.instantiate(tpl);
  frames(2, kDt);
  Animation* c = copy.getComponent<Animation>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->clips, std::vector<std::string>{"Wave"});
  EXPECT_TRUE(c->isPlaying("SlideLoop"));
  EXPECT_FLOAT_EQ(c->time(), 0.5f);
  const TypeInfo* ti = TypeRegistry::global().find("Animation");
  ASSERT_NE(ti, nullptr);
  ASSERT_NE(ti->op("stop"), nullptr);
  ti->op("stop")->call(*c);
  EXPECT_FALSE(c->isPlaying());
  ti->op("play")->call(*c);
  EXPECT_TRUE(c->isPlaying("SlideLoop"));
}

TEST_F(AnimationTest, TracksPoseDescendantsByPath) {
  GameObject& o = makeFigure();
  Animation* a = player(o, {"Parts"});
  a->play("Parts");
  struct Case {
    int steps;  // of kDt
    float bodyY, bodyX, headYaw, headScale, armPitch;
    bool lamp;
  } cases[] = {
      {2, 1.5f, 0, 11.25f, 1, 22.5f, true},      // t = 0.25: scale before its first key
      {6, 2.5f, 0, 33.75f, 1.5f, 67.5f, false},  // t = 0.75
      {12, 3, 2, 67.5f, 3, 90, true},            // t = 1.5: the arm past its last key
  };
  int done = 0;
  for (const Case& c : cases) {
    frames(c.steps - done, kDt);
    done = c.steps;
    float t = a->time();
    Transform& body = part(o, "Body");
    Transform& head = part(o, "Body/Head");
    EXPECT_NEAR(body.localPosition().y, c.bodyY, 1e-4f) << "t=" << t;
    EXPECT_NEAR(body.localPosition().x, c.bodyX, 1e-4f) << "t=" << t;
    EXPECT_LT(angleBetween(head.localRotation(), Quat::euler({0, c.headYaw, 0})), 0.1f) << t;
    EXPECT_NEAR(head.localScale().x, c.headScale, 1e-4f) << "t=" << t;
    EXPECT_LT(angleBetween(part(o, "Arm").localRotation(), Quat::euler({c.armPitch, 0, 0})), 0.1f)
        << t;
    EXPECT_EQ(part(o, "Lamp").gameObject().activeSelf(), c.lamp) << "t=" << t;
  }
}

TEST_F(AnimationTest, PartsThatAppearOrAreReplacedAreFoundAgain) {
  GameObject& o = makeFigure();
  Animation* a = player(o, {"Missing"});
  a->play("Missing");  // "Ghost" does not exist: its track is skipped, "Arm" still moves
  frames(2, kDt);
  EXPECT_NEAR(part(o, "Arm").localPosition().x, 1.25f, 1e-4f);

  // The arm is destroyed and a new one takes its place: the track finds the new one.
  world.destroy(part(o, "Arm").gameObject());
  frames(1, kDt);
  GameObject& arm2 = world.createObject("Arm", &o.transform());
  frames(1, kDt);
  EXPECT_NEAR(arm2.transform().localPosition().x, 2.5f, 1e-4f);

  // A part moved out from under the figure is no longer posed.
  GameObject& elsewhere = world.createObject("Elsewhere");
  arm2.transform().setParent(&elsewhere.transform(), false);
  arm2.transform().setLocalPosition({-7, 0, 0});
  frames(1, kDt);
  EXPECT_FLOAT_EQ(arm2.transform().localPosition().x, -7);

  // A part that appears later is bound when the clip is started again.
  GameObject& ghost = world.createObject("Ghost", &o.transform());
  a->stop();
  a->play("Missing");
  frames(2, kDt);
  EXPECT_NEAR(ghost.transform().localPosition().x, 1.25f, 1e-4f);
}

// A crowd shares the samples of the figures in step; each figure must still get exactly
// the pose it would get alone, whether its time is shared, its own, or one too many for
// the shared samples, and whether or not it has every part.
TEST_F(AnimationTest, FiguresInAndOutOfStepGetTheirOwnExactPose) {
  std::shared_ptr<const Clip> clip = AnimAssets::shared().clips().get("Parts");
  struct Figure {
    GameObject* root;
    Animation* anim;
  };
  std::vector<Figure> crowd;
  // Two figures start on each of 24 frames: 24 distinct clip times, more than are shared.
  for (int k = 0; k < 48; ++k) {
    GameObject& o = makeFigure("F" + std::to_string(k));
    if (k % 5 == 3) world.destroy(part(o, "Arm").gameObject());  // a figure short of a part
    crowd.push_back({&o, player(o, {"Parts"})});
    if (k % 2 == 1) {
      for (int j = k - 1; j <= k; ++j) crowd[static_cast<size_t>(j)].anim->play("Parts");
      frames(1);
    }
  }
  frames(3);
  for (const Figure& f : crowd) {
    const float t = clip->wrapTime(f.anim->time());
    const std::string who = f.root->name() + " t=" + std::to_string(t);
    for (const Track& tr : clip->tracks) {
      Transform* target = f.root->transform().find(tr.path);
      if (!target) continue;
      switch (tr.property) {
        case TrackProperty::LocalPosition:
          EXPECT_EQ(target->localPosition(), tr.sampleVec3(t)) << who;
          break;
        case TrackProperty::LocalScale:
          EXPECT_EQ(target->localScale(), tr.sampleVec3(t)) << who;
          break;
        case TrackProperty::LocalEulerAngles:
        case TrackProperty::LocalRotation:
          EXPECT_EQ(target->localRotation(), tr.sampleQuat(t).normalized()) << who << tr.path;
          break;
        case TrackProperty::Active:
          EXPECT_EQ(target->gameObject().activeSelf(), tr.sampleFlag(t)) << who;
          break;
      }
    }
  }
}

TEST_F(AnimationTest, SamplingSwitchedOffAdvancesTimeWithoutPosing) {
  GameObject& o = makeFigure();
  Animation* a = player(o, {"Slide"});
  a->play("Slide");
  AnimSystem::setSampling(false);
  frames(9, kDt);
  EXPECT_FALSE(a->isPlaying());  // the once clip still ran through
  EXPECT_FLOAT_EQ(x(o), 0);
  AnimSystem::setSampling(true);
}

TEST_F(AnimationTest, InstallingLateAdoptsPlayersThatAreAlreadyEnabled) {
  World other;
  other.logHub().setEcho(false);
  GameObject& o = other.createObject("Late");
  auto* a = o.addComponent<Animation>();
  a->clips = {"SlideLoop"};
  a->play("SlideLoop");
  other.step(kDt);  // no system yet: nothing advances
  EXPECT_FLOAT_EQ(a->time(), 0);
  installAnim(other);
  installAnim(other);  // idempotent
  other.step(kDt);
  EXPECT_FLOAT_EQ(a->time(), kDt);
  EXPECT_EQ(other.system<AnimSystem>()->animationCount(), 1u);
  world.makeCurrent();
}

}  // namespace
}  // namespace ft::test

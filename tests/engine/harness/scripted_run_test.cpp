// Watches, trace lines and script actions on a small fixture scene: what each kind reads,
// prints and does, and what is refused before the run with its file and line.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "audio/audio_source.h"
#include "fixture.h"
#include "harness/scripted_run.h"
#include "harness/watch.h"
#include "platform/fake_ad_network.h"
#include "platform/platform.h"
#include "platform/simulated_ad_network.h"
#include "ui/joystick.h"
#include "ui/slider.h"

namespace ft::harness_test {
namespace {

// Sets up a runtime with one small scene for each test, and records every trace line the world
// emits. Tests then go through three helpers: watch() and script() parse an expression or a script
// and validate it against the scene catalog, and play() applies due script actions before each
// frame. Results are read back as printed watch values, as recorded trace lines or straight from
// the components. The refusal tests stop at validation, so their scripts never run. Static state
// in Tapped outlives a fixture and is reset whenever a new one is built.
struct Fixture {
  Fixture() : rt(options()), scenes(rt.world().types()) {
    scenes.add("Field", kFixture);
    rt.world().setSceneSource(&scenes);
    // The sink is attached before the scene opens, so lines emitted while loading are recorded
    // too.
    rt.world().trace().addSink([this](std::string_view l) { trace.emplace_back(l); });
    // A static field survives from one fixture to the next. Without the reset, the script case
    // that sets it to 4 could leak into the watch that expects 0.
    Tapped::level = 0;
    rt.open("Field");
  }
  // Static because it is called while rt is being initialised, before the other members exist.
  static RuntimeOptions options() {
    RuntimeOptions o;
    o.assets = FT_SOURCE_ASSETS;
    o.registerTypes = registerFixtureTypes;
    return o;
  }
  // Parsing needs only the registered types; validation then checks names, paths and keys against
  // the scene data. A refused expression leaves through a ScriptError, so a returned watch has
  // passed both.
  Watch watch(const std::string& expr) {
    Watch w = Watch::parse(expr, rt.world().types());
    w.validate(rt.catalog());
    return w;
  }
  // Builds a new watch for each call and reads it without poll(), so no earlier value can suppress
  // the result.
  std::string read(const std::string& expr) { return watch(expr).read(rt.world()); }
  // Runs a script for `seconds`, as the app does: actions before each frame.
  void play(Script& s, double seconds) {
    // The end is measured in unscaled time, so a script that changes the time scale still runs for
    // the same number of frames. The 1e-9 absorbs rounding in the summed frame times: with frames
    // of 1/60 s, 0.1 s is six frames, and a sum just short of 0.1 must not start a seventh.
    double end = rt.world().time().unscaledTime + seconds - 1e-9;
    while (rt.world().time().unscaledTime < end) {
      // Actions go in before the frame, so the frame already sees their input.
      s.applyDue(rt.world());
      rt.frame();
    }
  }
  // Errors from parsing and from validation both name fixture.txt, which the refusal test looks
  // for.
  Script script(const std::string& text) {
    Script s = Script::parse(text, "fixture.txt");
    s.validate(rt.catalog(), rt.world().types());
    return s;
  }
  // Compares whole lines, not fragments, so extra text on a line makes this false.
  bool traced(const std::string& line) const {
    return std::find(trace.begin(), trace.end(), line) != trace.end();
  }
  // The result is dereferenced unchecked, so the name must exist in the world. Inactive objects
  // are found too: Panel is looked up this way while it is switched off.
  GameObject& obj(const std::string& name) { return *rt.world().findAny(name); }

  // Declared before scenes because members are initialised in declaration order and scenes takes
  // its type registry from rt.
  Runtime rt;
  InlineScenes scenes;
  std::vector<std::string> trace;
};

TEST(Watches, EachKindReadsItsValue) {
  // Values are in printed form: text in quotes, floats with three decimals, and absent for a list
  // element, preference or copy that does not exist.
  struct Case {
    const char* expr;
    const char* value;
  } cases[] = {
      // Transforms print with three decimals; paths tell the two heads apart.
      {"Doll/Head.Transform.position", "[0.000, 2.000, 0.000]"},
      {"Runner/Head.Transform.position", "[5.000, 1.000, 0.000]"},
      {"Head.Transform.localPosition", "[0.000, 2.000, 0.000]"},
      {"Runner.Transform.forward", "[0.000, 0.000, 1.000]"},
      {"Runner.Transform.eulerAngles", "[0.000, 0.000, 0.000]"},
      {"Runner.Transform.localScale", "[1.000, 1.000, 1.000]"},
      // Engine components' fields and readings.
      {"Runner.Animator.state", "\"Idle\""},
      {"Runner.Animator.state[0]", "\"Idle\""},
      {"Runner.Animator.parameter[IsGrounded]", "true"},
      {"Runner.Animator.parameter[isWalking]", "false"},
      {"Music.AudioSource.isPlaying", "false"},
      {"Music.AudioSource.clip", "\"click\""},
      {"Music.AudioSource.playCount", "0"},
      {"Main Camera.Camera.fieldOfView", "60.000"},
      {"Slider.Slider.value", "0.000"},
      {"Box.BoxCollider.size", "[1.000, 1.000, 1.000]"},
      {"Crate.Rigidbody.mass", "2.000"},
      {"Crate.Rigidbody.velocity", "[0.000, 0.000, 0.000]"},
      {"Crate.Rigidbody.isKinematic", "false"},
      {"Crate.ParticleSystem.isPlaying", "true"},
      {"Joystick.Joystick.axes", "[0.000, 0.000]"},
      // Behaviour fields, list elements, static fields.
      {"Box.Tapped.taps", "0"},
      {"Box.Tapped.table[0]", "absent"},
      {"Tapped.level", "0"},
      // Whole-world values.
      {"time.scale", "1.000"},
      {"count(Head)", "2"},
      {"count(tag:Bot)", "1"},
      {"count(active tag:Bot)", "1"},
      {"Panel.active", "false"},
      {"pref.NO_SUCH_KEY", "absent"},
      {"Bot#1.active", "absent"},
  };
  // One fixture serves the whole table, since reading a watch changes nothing in the world.
  Fixture f;
  f.rt.frame();
  for (const Case& c : cases) EXPECT_EQ(f.read(c.expr), c.value) << c.expr;
}

TEST(Watches, PrintOnlyWhenThePrintedValueChanges) {
  Fixture f;
  Watch pos = f.watch("Runner.Transform.position");
  World& w = f.rt.world();
  // The first poll has no earlier value to compare with, so it returns the current one.
  EXPECT_EQ(pos.poll(w), "[5.000, 0.000, 0.000]");
  f.obj("Runner").transform().setPosition({5.0001f, 0, 0});  // below the printed precision
  // 5.0001 prints as 5.000, the same text as before, so nothing is reported although the position
  // did change.
  EXPECT_EQ(pos.poll(w), std::nullopt);
  f.obj("Runner").transform().setPosition({5.01f, 0, 0});
  EXPECT_EQ(pos.poll(w), "[5.010, 0.000, 0.000]");
  // Reporting a value also stores it, so a second poll without a move stays silent.
  EXPECT_EQ(pos.poll(w), std::nullopt);
  f.obj("Runner").transform().setPosition({-0.0001f, 0, 0});  // -0.000 is 0.000
  EXPECT_EQ(pos.poll(w), "[0.000, 0.000, 0.000]");
}

TEST(Watches, CopiesAreNamedByCreationOrderAndCountedWhileTheyLive) {
  Fixture f;
  World& w = f.rt.world();
  // The watch is accepted before any copy exists, because the name Bot is known; until the second
  // copy is made it reads absent.
  Watch second = f.watch("Bot#2.Transform.position");
  Watch bots = f.watch("count(tag:Bot)");
  Watch active = f.watch("count(active tag:Bot)");
  EXPECT_EQ(second.poll(w), "absent");
  w.instantiate(f.obj("Bot"), Vec3{1, 0, 0}, Quat{});
  GameObject& two = w.instantiate(f.obj("Bot"), Vec3{2, 0, 0}, Quat{});
  EXPECT_EQ(two.copyIndex(), 2u);
  EXPECT_EQ(second.poll(w), "[2.000, 0.000, 0.000]");
  // The Bot placed in the scene counts along with its two copies, giving 3; switching one off
  // leaves 2 active.
  EXPECT_EQ(bots.poll(w), "3");
  two.setActive(false);
  EXPECT_EQ(active.poll(w), "2");
  w.destroy(two);
  f.rt.frame();
  EXPECT_EQ(second.poll(w), "absent");
  // The destroyed copy no longer counts, which leaves the scene's own Bot and the first copy.
  EXPECT_EQ(bots.poll(w), "2");
  // A new scene load counts from 1 again.
  f.rt.open("Field");
  EXPECT_EQ(w.instantiate(f.obj("Bot")).copyIndex(), 1u);
}

TEST(Watches, UnknownNamesFieldsAndFormsAreRefused) {
  struct Case {
    const char* expr;
    const char* mentions;
  } cases[] = {
      {"Nobody.Transform.position", "unknown object 'Nobody'"},
      {"Doll/Nose.Transform.position", "unknown object 'Nose'"},
      {"Box.Slider.value", "has no component 'Slider'"},
      {"Box.Tapped.nothing", "has no field 'nothing'"},
      {"Box.Nope.x", "unknown component type 'Nope'"},
      {"Tapped.nothing", "no registered static field 'nothing'"},
      {"Nope.thing", "not a registered type"},
      {"Runner.Animator.parameter", "needs a key"},
      // Keys and paths are checked against the scene data: the controller's parameters
      // and layers, and which object sits below which.
      {"Runner.Animator.parameter[noSuch]",
       "Animator.parameter has no key 'noSuch' on 'Runner' (its keys: isWalking,"},
      {"Runner.Animator.state[7]", "Animator.state has no key '7' on 'Runner' (its keys: 0)"},
      {"Head/Doll.active", "no object 'Doll' below 'Head' in any scene"},
      {"Runner/Head/Box.Transform.position", "no object 'Box' below 'Runner/Head'"},
      {"Box.Tapped.taps[1]", "not a list"},
      {"Box.Tapped.table[x]", "whole number"},
      {"Bot#0.active", "copy number"},
      {"Bot#x.active", "copy number"},
      {"Doll//Head.active", "empty object name"},
      {"count(Nobody)", "unknown object 'Nobody'"},
      {"count(tag:Bot", "closing parenthesis"},
      {"count()", "expected count(NAME)"},
      {"time.speed", "time.scale"},
      {"nodot", "expected OBJECT.Component.field"},
  };
  Fixture f;
  for (const Case& c : cases) {
    try {
      f.watch(c.expr);
      ADD_FAILURE() << "accepted: " << c.expr;
    } catch (const ScriptError& e) {
      std::string m = e.what();
      // The message repeats the expression as it was given on the command line, so with several
      // watches the bad one can be told apart.
      EXPECT_NE(m.find(std::string("--watch ") + c.expr), std::string::npos) << m;
      EXPECT_NE(m.find(c.mentions), std::string::npos) << m;
    }
  }
}

// What the scene data cannot rule out is let through: a template's copies may be placed
// under any object at run time, and an animator whose scene names no controller may be
// given one later.
TEST(Watches, PathsThroughCopiesAndKeysTheScenesCannotTellAreAccepted) {
  Fixture f;
  // This scene is added but not opened. Its objects are accepted all the same, as the catalog
  // covers scenes that are not loaded.
  f.scenes.add("Spawner", R"json({"scene": "Spawner",
    "prefabs": [{"id": "spark", "name": "Spark",
                 "components": [{"type": "Animator", "controller": "Runner"}]}],
    "objects": [{"id": "emitter", "name": "Emitter"},
                {"id": "mute", "name": "Mute", "components": [{"type": "Animator"}]}]})json");
  // Spark is nowhere below Emitter in the data, and Mute has an animator without a controller.
  // Both leave the answer open until run time, so neither may be refused.
  for (const char* expr : {"Emitter/Spark#1.active", "Emitter/Spark.Animator.parameter[isWalking]",
                           "Mute.Animator.parameter[anything]", "Mute.Animator.state[3]"})
    EXPECT_NO_THROW(f.watch(expr)) << expr;
  // The copy's keys still come from its template's controller.
  EXPECT_THROW(f.watch("Emitter/Spark#1.Animator.parameter[nope]"), ScriptError);
}

TEST(TraceLines, TellWhatTheEngineDid) {
  // Each case acts on a fixture of its own and lists the trace lines it must leave, in order.
  struct Case {
    const char* name;
    std::function<void(Fixture&)> act;
    std::vector<std::string> lines;
  } cases[] = {
      {"a sound starts and is stopped",
       [](Fixture& f) {
         f.obj("Music").getComponent<AudioSource>()->play();
         // Only two frames pass, so the sound is still playing when stop() is called and the trace
         // says stop, not end.
         f.rt.frames(2);
         f.obj("Music").getComponent<AudioSource>()->stop();
       },
       {"sound start Music clip \"click\"", "sound stop Music clip \"click\""}},
      {"a one-shot sound ends by itself",
       [](Fixture& f) {
         f.obj("Click").getComponent<AudioSource>()->play();
         // Three seconds outlast the clip, so the sound ends without a call to stop().
         f.rt.seconds(3);
       },
       {"sound start Click clip \"click\"", "sound end Click clip \"click\""}},
      {"copies made and destroyed",
       [](Fixture& f) {
         World& w = f.rt.world();
         w.instantiate(f.obj("Bot"));
         // The first copy stays alive, so this one is number 2, and it is the only one with a
         // destroy line.
         w.destroy(w.instantiate(f.obj("Bot")));
         f.rt.frame();
       },
       {"create Bot#1", "create Bot#2", "destroy Bot#2"}},
      {"an address opened",
       [](Fixture& f) { f.rt.world().system<Platform>()->openURL("https://example.test/a b"); },
       {"open URL \"https://example.test/a%20b\""}},
      {"a share request",
       [](Fixture& f) {
         // Goes through the same calls an Android share takes: an Intent gets an action and a
         // text, then the current activity starts it. The trace line holds both parts, so it
         // depends on the setAction and putExtra calls before startActivity.
         JavaBridge& j = f.rt.world().system<Platform>()->java();
         JavaRef cls = j.getClass("android.content.Intent");
         JavaRef intent = j.newObject(cls);
         j.call(intent, "setAction", j.getStatic(cls, "ACTION_SEND"));
         j.call(intent, "putExtra", j.getStatic(cls, "EXTRA_TEXT"), "Play this");
         JavaValue activity =
             j.getStatic(j.getClass(JavaBridge::kActivityHostClass), "currentActivity");
         j.call(activity, "startActivity", intent);
       },
       {"share \"Play this\" (action android.intent.action.SEND)"}},
      {"ad calls and notifications",
       [](Fixture& f) {
         // The cast is right only while the platform still has its fake network; no call to
         // simulateAds() comes before it in this case.
         auto& fake = static_cast<FakeAdNetwork&>(f.rt.world().system<Platform>()->ads());
         fake.loadRewarded("unit-r");
         fake.fire(AdNotice::RewardedLoadFailed, "unit-r", AdErrorCode::NoFill);
         f.rt.frame();
       },
       {"ads call loadRewarded \"unit-r\"",
        "ads notice RewardedLoadFailed \"unit-r\" error NoFill"}},
  };
  for (const Case& c : cases) {
    // A new fixture per case restarts the copy numbers and the trace; otherwise Bot#1 would
    // already be taken in a later case.
    Fixture f;
    c.act(f);
    // This check names the missing line in its failure message; the comparison further down covers
    // order and repeats.
    for (const std::string& l : c.lines) EXPECT_TRUE(f.traced(l)) << c.name << ": " << l;
    // Every line of the case, in order, and nothing from the other cases.
    std::vector<std::string> ours;
    // Lines that are not on the case's list are dropped, so unrelated output does not matter. A
    // listed line that was printed twice stays in twice and makes the comparison fail.
    for (const std::string& l : f.trace)
      if (std::find(c.lines.begin(), c.lines.end(), l) != c.lines.end()) ours.push_back(l);
    EXPECT_EQ(ours, c.lines) << c.name;
  }
}

TEST(TraceLines, KeepTheAdKeyOutAndLeaveCopiesGoingWithTheirScene) {
  Fixture f;
  f.rt.world().system<Platform>()->ads().setSdkKey("very-secret-key");
  f.rt.world().instantiate(f.obj("Bot"));
  f.rt.open("Field");
  // An exact match: the call is traced by its name alone, with no argument after it.
  EXPECT_TRUE(f.traced("ads call setSdkKey"));
  for (const std::string& l : f.trace) {
    EXPECT_EQ(l.find("very-secret"), std::string::npos) << l;
    // The copy made above left with its scene when Field was opened again, and that must not print
    // a destroy line.
    EXPECT_EQ(l.find("destroy"), std::string::npos) << l;
  }
}

TEST(TraceLines, NothingIsBuiltWithoutATrace) {
  // The hub says off, so the modules build no text; and a run with nothing attached
  // adds no sink to the log either.
  Fixture f;
  std::ostringstream out;
  {
    // The inner scope ends the run before the output is checked, so anything written during its
    // destruction would count as well.
    ScriptedRun run(f.rt.world(), Script(), {}, {}, out);
    run.start();
    f.obj("Music").getComponent<AudioSource>()->play();
    // The frame is bracketed by beforeFrame() and afterFrame(), so both hooks get their chance to
    // print.
    run.beforeFrame();
    f.rt.frame();
    run.afterFrame();
  }
  EXPECT_EQ(out.str(), "");
}

TEST(ScriptActions, EachActsAsTheInputOrCallItStandsFor) {
  struct Case {
    const char* script;
    // How long the script plays before the check. It decides what a key case sees: d held for 0.5
    // s is checked at 0.25 s, still down, while s held for 0.5 s is checked after 1 s, when the
    // stick must be free again.
    double seconds;
    std::function<void(Fixture&)> check;
  } cases[] = {
      {"at 0 activate Panel", 0.1, [](Fixture& f) { EXPECT_TRUE(f.obj("Panel").activeSelf()); }},
      {"at 0 deactivate Doll/Head", 0.1,
       [](Fixture& f) {
         // Two objects are called Head; the path must switch off the one under Doll and leave the
         // one under Runner alone.
         EXPECT_EQ(f.read("Doll/Head.active"), "false");
         EXPECT_EQ(f.read("Runner/Head.active"), "true");
       }},
      {"at 0 set Box.Tapped.taps 7", 0.1,
       [](Fixture& f) { EXPECT_EQ(f.obj("Box").getComponent<Tapped>()->taps, 7); }},
      {"at 0 set Box.Tapped.table [1, 2.5]", 0.1,
       [](Fixture& f) { EXPECT_EQ(f.read("Box.Tapped.table[1]"), "2.500"); }},
      {"at 0 set Runner.Transform.position 1,2,3", 0.1,
       [](Fixture& f) { EXPECT_EQ(f.read("Runner.Transform.position"), "[1.000, 2.000, 3.000]"); }},
      {"at 0 set Crate.Rigidbody.isKinematic true", 0.1,
       [](Fixture& f) { EXPECT_EQ(f.read("Crate.Rigidbody.isKinematic"), "true"); }},
      {"at 0 set Tapped.level 4", 0.1, [](Fixture&) { EXPECT_EQ(Tapped::level, 4); }},
      {"at 0 timescale 0.5", 0.5,
       [](Fixture& f) {
         EXPECT_EQ(f.rt.world().time().timeScale, 0.5f);
         // Half a second of unscaled time at scale 0.5 gives 0.25 s of game time; the tolerance is
         // a little more than one frame of 1/60 s.
         EXPECT_NEAR(f.rt.world().time().time, 0.25, 0.02);
       }},
      {"at 0 call Box.Tapped.Bump", 0.1,
       [](Fixture& f) { EXPECT_EQ(f.obj("Box").getComponent<Tapped>()->taps, 1); }},
      // The pointer in reference coordinates: the middle of the screen is the box, the
      // left third the button.
      {"at 0 pointer 640 360\nat 0.1 release-pointer", 0.2,
       [](Fixture& f) {
         EXPECT_EQ(f.obj("Box").getComponent<Tapped>()->taps, 1);
         // The tap belongs to the box alone: had the button received it too, Panel would be
         // active.
         EXPECT_FALSE(f.obj("Panel").activeSelf());
       }},
      {"at 0 pointer 100 360\nat 0.1 release-pointer", 0.2,
       [](Fixture& f) {
         EXPECT_TRUE(f.obj("Panel").activeSelf());
         EXPECT_EQ(f.obj("Box").getComponent<Tapped>()->taps, 0);
       }},
      // The slider follows the pointer from its left part to its right (its own margins
      // keep it short of 1).
      {"at 0 drag 900 360 1279 360 0.5", 1.0,
       [](Fixture& f) { EXPECT_GT(f.obj("Slider").getComponent<Slider>()->value(), 0.85f); }},
      {"at 0 key d 0.5", 0.25,
       [](Fixture& f) { EXPECT_EQ(f.read("Joystick.Joystick.axes"), "[1.000, 0.000]"); }},
      {"at 0 key w 0.5\nat 0 key a 0.5", 0.25,
       [](Fixture& f) { EXPECT_EQ(f.read("Joystick.Joystick.axes"), "[-0.707, 0.707]"); }},
      {"at 0 key s 0.5", 1.0,
       [](Fixture& f) { EXPECT_EQ(f.read("Joystick.Joystick.isHeld"), "false"); }},
      {"at 0 key space", 0.1, [](Fixture& f) { EXPECT_TRUE(f.obj("Panel").activeSelf()); }},
      {"frame 1 key escape", 1.0 / 60,
       [](Fixture& f) { EXPECT_TRUE(f.rt.world().input().backKeyDown()); }},
  };
  for (const Case& c : cases) {
    // Cases change fields, the pointer and the time scale, so each starts from a new fixture.
    Fixture f;
    Script s = f.script(c.script);
    f.play(s, c.seconds);
    SCOPED_TRACE(c.script);
    c.check(f);
  }
}

TEST(ScriptActions, AdEventsRigTheNetwork) {
  struct Case {
    const char* script;
    // The format to show once the script has had its first 0.1 s. A banner case needs no such
    // call, as its banner is already up.
    AdFormat show;
    const char* expected;
    // A fragment that no trace line may contain, or null where there is nothing to rule out.
    const char* absent;
  } cases[] = {
      {"at 0 ads fail-next-display rewarded", AdFormat::Rewarded,
       "ads notice RewardedDisplayFailed \"r\" error InternalError", "RewardedRevenuePaid"},
      {"at 0 ads fail-next-display interstitial", AdFormat::Interstitial,
       "ads notice InterstitialDisplayFailed \"i\" error InternalError", "InterstitialRevenuePaid"},
      {"at 0 ads reward-without-revenue", AdFormat::Rewarded,
       "ads notice RewardedReceivedReward \"r\" reward reward 1", "RewardedRevenuePaid"},
      {"at 0 ads click banner", AdFormat::Banner, "ads notice BannerClicked \"b\"", nullptr},
      {"at 1.5 ads click rewarded", AdFormat::Rewarded, "ads notice RewardedClicked \"r\"",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Fixture f;
    World& w = f.rt.world();
    SimulatedAdConfig cfg;
    // No latency, a full fill rate and no random failures: a failed display can then come only
    // from the script.
    cfg.initLatency = cfg.loadLatency = 0;
    cfg.fillRate = 1;
    cfg.failureRate = 0;
    cfg.showDuration = 1;
    auto& net = w.system<Platform>()->simulateAds(cfg);
    net.initialize();
    // Each stage gets a frame to complete before the next one depends on it: first initialisation,
    // then the loads and the banner.
    f.rt.frame();
    net.loadInterstitial("i");
    net.loadRewarded("r");
    net.createBanner("b", BannerPosition::BottomCenter);
    net.showBanner("b");
    f.rt.frame();
    Script s = f.script(c.script);
    // Events due at 0 must be in place before the ad is shown, since fail-next-display acts on the
    // next display. Showing first would let that ad through.
    f.play(s, 0.1);
    if (c.show == AdFormat::Rewarded) net.showRewarded("r");
    if (c.show == AdFormat::Interstitial) net.showInterstitial("i");
    // Two more seconds let the ad play out and bring later actions due, such as the click at 1.5.
    f.play(s, 2);
    EXPECT_TRUE(f.traced(c.expected)) << ::testing::PrintToString(f.trace);
    if (c.absent) {
      // Searches for a fragment, so revenue for any ad unit would be caught, not just for the one
      // shown.
      for (const std::string& l : f.trace) EXPECT_EQ(l.find(c.absent), std::string::npos) << l;
    }
  }
}

TEST(ScriptActions, UnknownNamesAndUnsettableValuesAreRefusedWithFileAndLine) {
  struct Case {
    const char* line;
    const char* mentions;
  } cases[] = {
      {"at 0 activate Nobody", "unknown object 'Nobody'"},
      {"at 0 deactivate Doll/Nose", "unknown object 'Nose'"},
      {"at 0 activate Doll/Runner", "no object 'Runner' below 'Doll' in any scene"},
      {"at 0 set Box.Tapped.nothing 1", "has no field 'nothing'"},
      {"at 0 set Box.Tapped.taps many", "'many' is not a int"},
      {"at 0 set Box.Slider.value 1", "has no component 'Slider'"},
      {"at 0 set Runner.Transform.forward 0,0,1", "can be watched but not set"},
      {"at 0 set Runner.Transform.position 1,2", "is not a vec3"},
      {"at 0 set Tapped.nothing 1", "no registered static field 'nothing'"},
      {"at 0 set Tapped.level 1.5", "is not a int"},
      {"at 0 call Box.Tapped.Nope", "has no operation 'Nope'"},
      {"at 0 press Nobody", "unknown object 'Nobody'"},
  };
  // Shared by all cases: a refused script is never played, so the world stays as it was.
  Fixture f;
  for (const Case& c : cases) {
    try {
      f.script(std::string("# header\n") + c.line + "\n");
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("fixture.txt:2: "), std::string::npos) << m;
      EXPECT_NE(m.find(c.mentions), std::string::npos) << m;
    }
  }
}

}  // namespace
}  // namespace ft::harness_test

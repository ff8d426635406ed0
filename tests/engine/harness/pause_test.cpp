// The app's pause (the desktop window minimised or out of focus) on the headless runtime:
// a paused app advances no game time and runs nothing, its sounds hold, and on resume
// everything goes on from where it stopped.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "audio/audio_source.h"
#include "audio/audio_system.h"
#include "fixture.h"

namespace ft::harness_test {
namespace {

// Counts every kind of callback the frame loop makes.
class Ticker : public Behaviour {
 public:
  int updates = 0, fixedUpdates = 0, scaledWakes = 0, realtimeWakes = 0, invoked = 0;
  void Start() override {
    startRoutine(scaledLoop());
    startRoutine(realtimeLoop());
    // Due later than the fixture's first 0.3 s and sooner than the 0.8 s that the resume test
    // reaches, so the one call falls after the pause.
    invoke("Ring", 0.5f);
  }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void Ring() { ++invoked; }

 private:
  Routine scaledLoop() {
    for (;;) {
      co_await wait(0.1f);
      ++scaledWakes;
    }
  }
  // Waits on realtime, which could run on while game time stands still; the tests require that the
  // app's pause holds this loop too.
  Routine realtimeLoop() {
    for (;;) {
      co_await waitRealtime(0.1f);
      ++realtimeWakes;
    }
  }
};

void registerPauseTypes(TypeRegistry& r) {
  registerFixtureTypes(r);
  r.add<Ticker>("Ticker").op("Ring", &Ticker::Ring);
}

// A ticker, a falling crate, a looping song and a click the game itself paused.
constexpr char kScene[] = R"json({"scene": "Pause", "objects": [
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"id": "tick", "name": "Ticker", "components": [{"type": "Ticker"}]},
  {"id": "crate", "name": "Crate", "position": [0, 50, 0],
   "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 1}]},
  {"id": "song", "name": "Song",
   "components": [{"type": "AudioSource", "clip": "music_loop", "loop": true, "playOnAwake": true}]},
  {"id": "held", "name": "Held",
   "components": [{"type": "AudioSource", "clip": "click", "loop": true, "playOnAwake": true}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": "panel", "name": "Panel", "parent": "canvas", "active": false,
   "components": [{"type": "UIRect"}]},
  {"id": "show", "name": "ShowButton", "parent": "canvas",
   "components": [{"type": "UIRect"}, {"type": "Image"},
                  {"type": "Button", "targets": [{"ref": "panel"}], "calls": ["SetActive(true)"]}]}
]})json";

// Takes the place of a sound device and keeps the latest voice list handed to mirror, so tests can
// see what a device would have been told about pausing.
class RecordingBackend : public AudioBackend {
 public:
  std::string_view name() const override { return "recording"; }
  // The span is a view of the caller's voices, so they are copied; each call replaces the previous
  // list.
  void mirror(std::span<const Voice> v) override { last.assign(v.begin(), v.end()); }
  bool paused(uint64_t id) const {
    for (const Voice& v : last)
      if (v.id == id) return v.state.paused;
    // An id that is not in the list fails the test, so the false returned next cannot pass for a
    // playing voice.
    ADD_FAILURE() << "voice " << id << " is not mirrored";
    return false;
  }
  std::vector<Voice> last;
};

// Holds plain values from one moment, because the objects that snap reads go on changing and a
// before-and-after comparison needs copies.
struct Snapshot {
  double time, unscaledTime;
  uint64_t frameCount;
  int updates, fixedUpdates, scaledWakes, realtimeWakes, invoked;
  float crateY, songTime;
};

// Starts each test 0.3 s into the scene, with Song playing and Held paused by the game. By then
// both loops in Ticker have woken and the crate has begun to fall.
class PausedApp : public ::testing::Test {
 protected:
  PausedApp() : rt(options()), scenes(rt.world().types()) {
    scenes.add("Pause", kScene);
    rt.world().setSceneSource(&scenes);
    auto rec = std::make_unique<RecordingBackend>();
    backend = rec.get();
    // The audio system takes ownership, and backend keeps a plain pointer that is valid while this
    // object stays installed. It goes in before the scene opens, so the scene's voices are
    // mirrored to it from the start.
    rt.world().system<AudioSystem>()->setBackend(std::move(rec));
    rt.open("Pause");
    rt.get<AudioSource>("Held")->pause();
    rt.seconds(0.3);
  }
  static RuntimeOptions options() {
    RuntimeOptions o;
    o.assets = FT_SOURCE_ASSETS;
    o.registerTypes = registerPauseTypes;
    return o;
  }
  Snapshot snap() {
    const TimeState& t = rt.world().time();
    Ticker* k = rt.get<Ticker>("Ticker");
    // Aggregate initialisation matches by position, so this order must follow the fields of
    // Snapshot.
    return {t.time,
            t.unscaledTime,
            t.frameCount,
            k->updates,
            k->fixedUpdates,
            k->scaledWakes,
            k->realtimeWakes,
            k->invoked,
            rt.object("Crate")->transform().position().y,
            rt.get<AudioSource>("Song")->time()};
  }
  // Looks up the id of a source's current voice. A missing voice fails the test and gives 0; a
  // paused source must have one too, since Held is looked up while paused.
  uint64_t voice(const char* source) {
    auto v = rt.world().system<AudioSystem>()->voiceOf(*rt.get<AudioSource>(source));
    EXPECT_TRUE(v.has_value()) << source << " is not playing";
    return v.value_or(0);
  }

  // Declared before scenes because members are initialised in this order and scenes takes the type
  // registry from rt's world.
  Runtime rt;
  InlineScenes scenes;
  RecordingBackend* backend = nullptr;
};

TEST_F(PausedApp, AdvancesNoGameTimeAndRunsNothing) {
  const Snapshot before = snap();
  ASSERT_GT(before.updates, 0);
  ASSERT_GT(before.fixedUpdates, 0);
  ASSERT_GT(before.scaledWakes, 0);
  ASSERT_GT(before.realtimeWakes, 0);
  ASSERT_LT(before.crateY, 50.0f) << "the crate falls while the app runs";

  rt.setPaused(true);
  EXPECT_TRUE(rt.logged("app paused"));
  rt.press("ShowButton");  // queued input is not applied while paused either
  // Several ways of advancing are tried: whole frames, one explicit step, a span of seconds and a
  // condition. The last two must return even though game time stands still.
  rt.frames(120);
  rt.step(0.25f);
  rt.seconds(5.0);  // returns: no time would ever pass
  EXPECT_FALSE(rt.until([] { return false; }, 5.0));

  const Snapshot during = snap();
  EXPECT_EQ(during.time, before.time);
  EXPECT_EQ(during.unscaledTime, before.unscaledTime);
  EXPECT_EQ(during.frameCount, before.frameCount);
  EXPECT_EQ(during.updates, before.updates);
  EXPECT_EQ(during.fixedUpdates, before.fixedUpdates);
  EXPECT_EQ(during.scaledWakes, before.scaledWakes);
  EXPECT_EQ(during.realtimeWakes, before.realtimeWakes);
  EXPECT_EQ(during.invoked, 0) << "the delayed call is due at 0.5 s of game time";
  EXPECT_EQ(during.crateY, before.crateY);
  EXPECT_EQ(during.songTime, before.songTime);
  EXPECT_FALSE(rt.object("Panel")->activeSelf());
  EXPECT_TRUE(backend->paused(voice("Song"))) << "the device is told at once, with no frame";
}

TEST_F(PausedApp, ResumesWhereItStopped) {
  const Snapshot before = snap();
  rt.setPaused(true);
  rt.frames(60);
  rt.setPaused(false);
  EXPECT_TRUE(rt.logged("app resumed"));
  EXPECT_FALSE(backend->paused(voice("Song")));
  EXPECT_TRUE(backend->paused(voice("Held"))) << "a sound the game paused stays paused";
  EXPECT_TRUE(rt.get<AudioSource>("Held")->isPaused());

  rt.frames(30);
  const Snapshot after = snap();
  // The 60 frames asked for during the pause leave no trace. The 30 since then are 0.5 s at 1/60 s
  // each, the figure used below.
  EXPECT_EQ(after.frameCount, before.frameCount + 30);
  EXPECT_NEAR(after.unscaledTime, before.unscaledTime + 0.5, 1e-6)
      << "the paused frames count for nothing";
  EXPECT_NEAR(after.time, before.time + 0.5, 1e-6);
  EXPECT_EQ(after.updates, before.updates + 30);
  EXPECT_GT(after.fixedUpdates, before.fixedUpdates);
  EXPECT_GT(after.scaledWakes, before.scaledWakes);
  EXPECT_GT(after.realtimeWakes, before.realtimeWakes);
  EXPECT_EQ(after.invoked, 1) << "0.3 s before the pause and 0.5 s after it";
  EXPECT_LT(after.crateY, before.crateY);
  EXPECT_NEAR(after.songTime, before.songTime + 0.5f, 1e-3f) << "the song went on from its place";
}

}  // namespace
}  // namespace ft::harness_test

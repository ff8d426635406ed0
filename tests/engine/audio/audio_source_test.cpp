// Playback rules of AudioSource that the rounds rely on: when a clip ends, restarts, loops,
// the listener volume, and what reaches the device.
#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace ft::test {
namespace {

// Exercises AudioSource one 60 Hz frame at a time and compares its logical state with the voices
// handed to a recording backend, so the playback rules are checked without a sound device. Calls
// such as play() and stop() change the source at once, while world.step() moves the playhead and
// passes the voices on, which is why backend checks come after a step. The fixture tests work on
// one world, its audio system and a temporary sounds folder. The later tests build their own world
// to cover installing the system, running without one, and driving a source by field name.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeTone(assets.sound("one_sec.wav"), 1.0);
    writeTone(assets.sound("half_sec.wav"), 0.5);
    auto b = std::make_unique<RecordingBackend>();
    // The raw pointer is taken before the move: afterwards the system owns the backend and `b` is
    // null.
    backend = b.get();
    sys = &world.addSystem<AudioSystem>(world, std::move(b));
  }
  AudioSource& source(const std::string& clip, const std::string& name = "speaker") {
    auto* s = world.createObject(name).addComponent<AudioSource>();
    s->clip = clip;
    return *s;
  }
  // Frames until the source stops, counting from the frame after play(); -1 if it never does.
  int framesUntilStopped(AudioSource& s, int limit = 1000) {
    // Counts from 1 and checks after the step, so the result is the number of steps taken: 60 for
    // a one-second clip at pitch 1.
    for (int i = 1; i <= limit; ++i) {
      world.step(kFrame);
      if (!s.isPlaying()) return i;
    }
    return -1;
  }

  // Declaration order matters. Members are destroyed in reverse, so the log sink is removed while
  // its world still exists, and the world is gone before the folder is deleted and the old root
  // restored.
  TempAssets assets;
  World world;
  LogCapture logs{world};
  RecordingBackend* backend = nullptr;
  AudioSystem* sys = nullptr;
};

TEST_F(AudioSourceTest, NonLoopingClipStopsAfterLengthOverPitch) {
  struct Case {
    const char* clip;
    float pitch;
    // 60 × clip length ÷ pitch: the half-second clip at pitch 1 gives 30, the one-second clip at
    // 1.5 gives 40.
    int frames;  // at 60 frames per second
  } cases[] = {
      {"one_sec", 1.0f, 60},  {"one_sec", 2.0f, 30},        {"one_sec", 0.5f, 120},
      {"half_sec", 1.0f, 30}, {"one_sec", 6.0f / 4.0f, 40},  // the song's 6 ÷ walk time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " at pitch " + std::to_string(c.pitch));
    AudioSource& s = source(c.clip);
    s.pitch = c.pitch;
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(framesUntilStopped(s), c.frames);
    // A clip that ends by itself rewinds; time() does not rest at the clip's length.
    EXPECT_FLOAT_EQ(s.time(), 0);
  }
}

TEST_F(AudioSourceTest, PitchChangedMidwayAppliesFromThatFrame) {
  AudioSource& s = source("one_sec");
  s.play();
  frames(world, 30);  // half the clip heard
  EXPECT_NEAR(s.time(), 0.5f, 1e-4);
  s.pitch = 2;
  // Half a second of the clip is left, which pitch 2 plays in 0.25 s, or 15 frames. The part
  // already heard is not rescaled.
  EXPECT_EQ(framesUntilStopped(s), 15);
}

TEST_F(AudioSourceTest, PlayWhilePlayingRestartsFromTheBeginning) {
  AudioSource& s = source("one_sec");
  s.play();
  frames(world, 40);
  ASSERT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 40.0f / 60, 1e-4);
  s.play();
  EXPECT_FLOAT_EQ(s.time(), 0);
  // A full second again, not the third that was left.
  EXPECT_EQ(framesUntilStopped(s), 60);
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndKeepsPlaying) {
  AudioSource& s = source("half_sec");
  s.loop = true;
  s.play();
  frames(world, 75);  // 1.25 s: two and a half times through
  EXPECT_TRUE(s.isPlaying());
  // The overshoot is kept when wrapping: 1.25 s less two passes of 0.5 s leaves 0.25 s.
  EXPECT_NEAR(s.time(), 0.25f, 1e-4);
  s.loop = false;  // lets the current pass finish
  EXPECT_EQ(framesUntilStopped(s), 15);
}

TEST_F(AudioSourceTest, PlayheadUsesUnscaledTime) {
  AudioSource& s = source("one_sec");
  world.setTimeScale(0);  // a paused game still hears its sounds end
  s.play();
  EXPECT_EQ(framesUntilStopped(s), 60);
}

TEST_F(AudioSourceTest, StopPauseAndUnPause) {
  AudioSource& s = source("one_sec");
  s.play();
  frames(world, 30);
  s.pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  // Longer than the 30 frames left in the clip, so a playhead that crept on while paused would
  // have reached the end.
  frames(world, 100);
  EXPECT_NEAR(s.time(), 0.5f, 1e-4);
  s.unPause();
  EXPECT_EQ(framesUntilStopped(s), 30);

  s.play();
  frames(world, 10);
  // Unlike pause(), stop() gives up the position, so the playhead reads 0 afterwards.
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FALSE(s.isPaused());
  EXPECT_FLOAT_EQ(s.time(), 0);
}

TEST_F(AudioSourceTest, EffectiveGainFoldsInTheListenerUnlessIgnored) {
  struct Case {
    float volume;
    bool ignore;
    bool mute;
    float listener;
    // Expected volume × listener, as in 0.8 × 0.5 = 0.4, with the listener left out when ignored.
    // Mute gives 0, and volumes of 1.7 and -1 end at the limits 1 and 0.
    float gain;
  } cases[] = {
      {0.8f, false, false, 1.0f, 0.8f},  {0.8f, false, false, 0.5f, 0.4f},
      {0.8f, false, false, 0.0f, 0.0f},  {0.03f, true, false, 0.0f, 0.03f},  // the music
      {0.03f, true, false, 0.5f, 0.03f}, {0.8f, false, true, 1.0f, 0.0f},
      {1.7f, false, false, 1.0f, 1.0f},  {-1.0f, true, false, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("volume " + std::to_string(c.volume) + " ignore " + std::to_string(c.ignore) +
                 " mute " + std::to_string(c.mute) + " listener " + std::to_string(c.listener));
    AudioListener::setVolume(c.listener);
    AudioSource& s = source("one_sec");
    s.volume = c.volume;
    s.ignoreListenerVolume = c.ignore;
    s.mute = c.mute;
    s.play();
    // The backend learns of the voice only when the step mirrors it, so the lookup below needs
    // this frame.
    world.step(kFrame);
    // Loudness never touches the logical state.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.effectiveGain(), c.gain);
    auto id = sys->voiceOf(s);
    ASSERT_TRUE(id);
    const Voice* v = backend->find(*id);
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->state.gain, c.gain);
    // Each row adds another source to the same world; stopping it keeps earlier rows from playing
    // on.
    s.stop();
  }
}

TEST_F(AudioSourceTest, ListenerVolumeIsClampedAndGlobal) {
  AudioListener::setVolume(3);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  AudioListener::setVolume(-2);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  EXPECT_FLOAT_EQ(sys->listenerVolume(), 0);
}

TEST_F(AudioSourceTest, BackendMirrorsPlayingVoicesAndSeesRestarts) {
  AudioSource& a = source("one_sec", "a");
  AudioSource& b = source("half_sec", "b");
  a.play();
  b.pitch = 1.5f;
  b.loop = true;
  b.play();
  world.step(kFrame);
  ASSERT_EQ(backend->last.size(), 2u);
  const Voice* vb = backend->find(*sys->voiceOf(b));
  ASSERT_NE(vb, nullptr);
  EXPECT_FLOAT_EQ(vb->state.pitch, 1.5f);
  EXPECT_TRUE(vb->state.loop);
  EXPECT_NEAR(vb->state.clip->length(), 0.5, 1e-9);
  // The id and serial are copied out because each mirror call refills `last`, so a pointer from
  // find() must not be used after the next step.
  const uint64_t idA = *sys->voiceOf(a);
  const uint64_t serial = backend->find(idA)->state.serial;

  frames(world, 20);
  a.play();  // restart: same voice, new serial, playhead back at the start
  world.step(kFrame);
  ASSERT_NE(backend->find(idA), nullptr);
  EXPECT_NE(backend->find(idA)->state.serial, serial);
  EXPECT_NEAR(backend->find(idA)->state.time, kFrame, 1e-6);

  a.stop();
  b.pause();
  world.step(kFrame);
  // A stopped voice drops out of the mirrored list, while a paused one stays in it with its flag
  // set. That is how a backend tells the two apart.
  EXPECT_EQ(backend->find(idA), nullptr);
  ASSERT_EQ(backend->last.size(), 1u);
  EXPECT_TRUE(backend->last[0].state.paused);

  world.destroy(b.gameObject());
  frames(world, 2);
  EXPECT_TRUE(backend->last.empty());
  EXPECT_EQ(sys->activeVoices(), 0u);
}

TEST_F(AudioSourceTest, PlayFromARoutineReachesTheBackendThatFrame) {
  struct Starter : Behaviour {
    Ref<AudioSource> s;
    Routine go() {
      co_await wait(0.1f);
      s->play();
    }
  };
  AudioSource& s = source("one_sec");
  auto* st = world.createObject("starter").addComponent<Starter>();
  st->s = &s;
  st->startRoutine(st->go());
  // The wait is about 6 frames. The bound of 20 turns a routine that never plays into a failed
  // assertion instead of an endless loop.
  for (int i = 0; i < 20 && !s.isPlaying(); ++i) world.step(kFrame);
  ASSERT_TRUE(s.isPlaying());
  // The loop ends on the very step that started the source, so finding the voice here shows that
  // mirroring comes after routines within a step.
  EXPECT_EQ(backend->last.size(), 1u);
  EXPECT_FLOAT_EQ(s.time(), 0);  // its frame had already passed when it started
}

TEST_F(AudioSourceTest, EnableDisableAndClipChange) {
  GameObject& emitter = world.createObject("emitter");
  // Deactivated before the component is added, so that playOnAwake has nothing to start until the
  // object is switched on.
  emitter.setActive(false);
  auto* s = emitter.addComponent<AudioSource>();
  s->clip = "one_sec";
  s->playOnAwake = true;
  EXPECT_FALSE(s->isPlaying());
  emitter.setActive(true);  // a break-sound emitter plays as it appears
  EXPECT_TRUE(s->isPlaying());
  frames(world, 10);
  emitter.setActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->play();  // a source on an inactive object stays silent
  EXPECT_FALSE(s->isPlaying());

  AudioSource& d = source("one_sec");
  d.play();
  frames(world, 5);
  d.clip = "half_sec";  // a new clip needs a new play()
  // The check follows a step, so the test asks for silence by the next frame, not at the moment of
  // assignment.
  world.step(kFrame);
  EXPECT_FALSE(d.isPlaying());
  d.play();
  EXPECT_FLOAT_EQ(d.clipLength(), 0.5f);
}

TEST_F(AudioSourceTest, UnloadableClipLogsOnceAndStaysSilent) {
  {
    // The inner scope closes the stream, so the bytes are on disk before a source asks for the
    // clip.
    std::ofstream bad(assets.sound("garbled.wav"), std::ios::binary);
    bad << "RIFF\x10\0\0\0WAVEnot really a wave file";
  }
  for (const char* name : {"missing_clip", "garbled"}) {
    SCOPED_TRACE(name);
    AudioSource& a = source(name, "a");
    AudioSource& b = source(name, "b");
    a.play();
    b.play();
    a.play();
    frames(world, 3);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
    EXPECT_FLOAT_EQ(a.clipLength(), 0);
    // Three play() calls from two sources must share one line per clip name. The quotes keep the
    // match to the whole name.
    EXPECT_EQ(logs.countContaining(std::string("'") + name + "'"), 1u);
    EXPECT_TRUE(backend->last.empty());
  }
  // The line names the file, so a broken asset is found without a debugger.
  EXPECT_EQ(logs.countContaining("garbled.wav"), 1u);
}

TEST(AudioInstall, IsIdempotentAndFallsBackToSilent) {
  World world;
  LogCapture logs(world);
  AudioSystem& a = installAudio(world);
  // Compares addresses: a second install must hand back the existing system, since references to
  // the first are still held.
  EXPECT_EQ(&installAudio(world), &a);
  EXPECT_EQ(a.backend().name(), "silent");
  // A device that cannot open: one line, the system stays silent and usable.
  AudioSystem& b = installAudio(world, AudioBackendKind::Device, "no such sound device");
  EXPECT_EQ(&b, &a);
  EXPECT_EQ(b.backend().name(), "silent");
  EXPECT_EQ(logs.countContaining("audio: no sound device, running silent"), 1u);
}

TEST(AudioInstall, SourceWithoutAudioSystemWarnsAndStaysSilent) {
  World world;
  LogCapture logs(world);
  auto* s = world.createObject("lonely").addComponent<AudioSource>();
  s->clip = "x";
  s->play();
  // The repeated call checks that the warning is given once, not on every play().
  s->play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(logs.countContaining("no audio system"), 1u);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST(AudioTypes, SchemaDrivesASourceByName) {
  TypeRegistry reg;
  registerAudioTypes(reg);
  const TypeInfo* t = reg.find("AudioSource");
  // An assertion rather than an expectation, because the pointer is dereferenced from here on.
  ASSERT_NE(t, nullptr);
  for (const char* f :
       {"clip", "volume", "pitch", "loop", "playOnAwake", "ignoreListenerVolume", "mute"})
    EXPECT_NE(t->field(f), nullptr) << f;

  TempAssets assets;
  writeTone(assets.sound("one_sec.wav"), 1.0);
  World world;
  installAudio(world);
  GameObject& o = world.createObject("o");
  Component* c = t->add(o);
  t->field("clip")->set(*c, FieldValue(std::string("one_sec")));
  t->field("loop")->set(*c, FieldValue(true));
  t->op("play")->call(*c);
  auto* s = o.getComponent<AudioSource>();
  // Longer than the 60 frames of the clip, so the source still plays only if the `loop` value set
  // by name took effect.
  frames(world, 100);
  EXPECT_TRUE(s->isPlaying());
  t->op("stop")->call(*c);
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace ft::test

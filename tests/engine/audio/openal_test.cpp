// The device backend on OpenAL Soft's null driver: real AL sources, no sound card.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_fixture.h"

namespace ft::test {
namespace {

// Before any ALC call in this process: tests never reach a real sound device.
const bool kNullDriver = (::setenv("ALSOFT_DRIVERS", "null", 1), true);

TEST(OpenALBackendTest, MirrorsGainPitchLoopAndStops) {
  ASSERT_TRUE(kNullDriver);
  TempAssets assets;
  writeTone(assets.sound("one_sec.wav"), 1.0);
  World world;
  LogCapture logs(world);
  AudioSystem& sys = installAudio(world, AudioBackendKind::Device);
  auto* al = dynamic_cast<OpenALBackend*>(&sys.backend());
  if (!al) GTEST_SKIP() << "OpenAL's null device did not open here";

  auto* fx = world.createObject("fx").addComponent<AudioSource>();
  fx->clip = "one_sec";
  fx->volume = 0.8f;
  fx->pitch = 1.5f;
  auto* music = world.createObject("music").addComponent<AudioSource>();
  music->clip = "one_sec";
  music->loop = true;
  music->volume = 0.3f;
  music->ignoreListenerVolume = true;
  AudioListener::setVolume(0.5f);
  fx->play();
  music->play();
  world.step(kFrame);

  OpenALBackend::Probe pf = al->probe(*sys.voiceOf(*fx));
  OpenALBackend::Probe pm = al->probe(*sys.voiceOf(*music));
  ASSERT_TRUE(pf.exists);
  ASSERT_TRUE(pm.exists);
  EXPECT_FLOAT_EQ(pf.listenerGain, 1.0f);  // the listener volume lives in each source's gain
  EXPECT_TRUE(pf.playing);
  EXPECT_NEAR(pf.gain, 0.4f, 1e-6);
  EXPECT_NEAR(pf.pitch, 1.5f, 1e-6);
  EXPECT_FALSE(pf.looping);
  EXPECT_NEAR(pm.gain, 0.3f, 1e-6);
  EXPECT_TRUE(pm.looping);
  EXPECT_EQ(al->bufferCount(), 1u);  // one buffer per clip, shared

  music->pause();
  world.step(kFrame);
  EXPECT_TRUE(al->probe(*sys.voiceOf(*music)).paused);
  music->unPause();
  world.step(kFrame);
  EXPECT_TRUE(al->probe(*sys.voiceOf(*music)).playing);

  const uint64_t fxVoice = *sys.voiceOf(*fx);
  fx->stop();
  world.step(kFrame);
  EXPECT_FALSE(al->probe(fxVoice).exists);
}

}  // namespace
}  // namespace ft::test

// The device backend on OpenAL Soft's null driver: real AL sources, no sound card.
#include <gtest/gtest.h>

#include <cstdlib>

#include <AL/al.h>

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

  // The app's pause reaches the device at once: no frame runs while the app is paused.
  sys.holdAll(true);
  EXPECT_TRUE(al->probe(*sys.voiceOf(*music)).paused);
  EXPECT_TRUE(al->probe(*sys.voiceOf(*fx)).paused);
  sys.holdAll(false);
  EXPECT_TRUE(al->probe(*sys.voiceOf(*music)).playing);
  EXPECT_TRUE(al->probe(*sys.voiceOf(*fx)).playing);

  const uint64_t fxVoice = *sys.voiceOf(*fx);
  fx->stop();
  world.step(kFrame);
  EXPECT_FALSE(al->probe(fxVoice).exists);
}

// Sounds placed in the world play at their object's position, heard from the main
// camera, with their distances; interface sounds stay at the listener. The log names
// the device that opened.
TEST(OpenALBackendTest, PlacesSpatialSourcesAndTheListenerAndNamesTheDevice) {
  ASSERT_TRUE(kNullDriver);
  TempAssets assets;
  writeTone(assets.sound("one_sec.wav"), 1.0);
  World world;
  LogCapture logs(world);
  AudioSystem& sys = installAudio(world, AudioBackendKind::Device);
  auto* al = dynamic_cast<OpenALBackend*>(&sys.backend());
  if (!al) GTEST_SKIP() << "OpenAL's null device did not open here";
  EXPECT_FALSE(al->deviceName().empty());
  EXPECT_EQ(logs.countContaining("audio: sound device \"" + al->deviceName() + "\" opened"), 1u);

  GameObject& cam = world.createObject("cam");
  cam.setTag("MainCamera");
  cam.transform().setPosition({1, 2, 3});
  GameObject& gun = world.createObject("gun");
  gun.transform().setPosition({10, 0, 40});
  auto* shot = gun.addComponent<AudioSource>();
  shot->clip = "one_sec";
  shot->spatial = true;
  shot->minDistance = 5;
  shot->maxDistance = 90;
  auto* click = world.createObject("click").addComponent<AudioSource>();
  click->clip = "one_sec";
  shot->play();
  click->play();
  world.step(kFrame);

  const OpenALBackend::Probe ps = al->probe(*sys.voiceOf(*shot));
  EXPECT_FALSE(ps.relative);
  EXPECT_NEAR(ps.position.x, 10, 1e-5);
  EXPECT_NEAR(ps.position.z, 40, 1e-5);
  EXPECT_FLOAT_EQ(ps.referenceDistance, 5);
  EXPECT_FLOAT_EQ(ps.maxDistance, 90);
  EXPECT_NEAR(ps.gain, 1, 1e-6) << "the distance is the device's to apply, not the gain's";
  const OpenALBackend::Probe pc = al->probe(*sys.voiceOf(*click));
  EXPECT_TRUE(pc.relative);
  EXPECT_NEAR(pc.position.z, 0, 1e-6);
  float lp[3] = {};
  alGetListenerfv(AL_POSITION, lp);
  EXPECT_NEAR(lp[0], 1, 1e-5);
  EXPECT_NEAR(lp[2], 3, 1e-5);

  // A source that moves is followed; one turned into an interface sound comes back.
  gun.transform().setPosition({-4, 0, 12});
  shot->spatial = false;
  world.step(kFrame);
  EXPECT_TRUE(al->probe(*sys.voiceOf(*shot)).relative);
  shot->spatial = true;
  world.step(kFrame);
  EXPECT_NEAR(al->probe(*sys.voiceOf(*shot)).position.x, -4, 1e-5);
}

}  // namespace
}  // namespace ft::test

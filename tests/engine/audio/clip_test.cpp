// Decoding WAV files into clips, the cache, and the game's shipped sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "audio_fixture.h"

namespace ft::test {
namespace {

// Checks the path from WAV bytes to a playable clip, first by decoding files written on the spot,
// then by asking a ClipCache for names, and last on the game's own sounds. AudioClip::decode takes
// a full path and reports failure through an error string, while the cache resolves names against
// the global assets root and reports to the log. The root therefore has to be set before a cache
// is asked, and the tests that read messages create a World and its log capture first.
std::vector<char> bytesOf(const void* p, size_t n) {
  const char* c = static_cast<const char*>(p);
  return std::vector<char>(c, c + n);
}

TEST(AudioClipDecode, ReadsPcmAndFloatFilesIntoSixteenBitFrames) {
  TempAssets assets;
  const std::vector<int16_t> mono = {0, 1000, -1000, 32767, -32768, 7};
  const std::vector<int16_t> stereo = {100, -100, 200, -200, 300, -300, 400, -400};
  // Scaled by 32768, 0.5 becomes 16384 and -0.25 becomes -8192, while 1.5 and -2 are held at 32767
  // and -32768 instead of wrapping round.
  const std::vector<float> floats = {0.5f, -0.25f, 1.5f, -2.0f};  // past full scale clips
  writeWav16(assets.sound("mono.wav"), 1, 8000, mono);
  writeWav16(assets.sound("stereo.wav"), 2, 44100, stereo);
  writeWavBytes(assets.sound("float.wav"), 3, 1, 16000, 32,
                bytesOf(floats.data(), floats.size() * sizeof(float)));
  struct Case {
    const char* file;
    int channels, rate;
    // A frame is one sample for each channel, so the 8 stereo samples make 4 frames and the length
    // is 4 ÷ 44100 s.
    size_t frames;
    std::vector<int16_t> samples;
  } cases[] = {
      {"mono.wav", 1, 8000, 6, mono},
      {"stereo.wav", 2, 44100, 4, stereo},
      {"float.wav", 1, 16000, 4, {16384, -8192, 32767, -32768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string err;
    auto clip = AudioClip::decode(assets.sound(c.file), err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->sampleRate, c.rate);
    EXPECT_EQ(clip->frames(), c.frames);
    EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(c.frames) / c.rate);
    // Sizes must match before the loop indexes both vectors. The loop then allows a difference of
    // 1 for rounding in the conversion.
    ASSERT_EQ(clip->samples.size(), c.samples.size());
    for (size_t i = 0; i < c.samples.size(); ++i)
      EXPECT_NEAR(clip->samples[i], c.samples[i], 1) << "sample " << i;
  }
}

TEST(AudioClipDecode, RefusesFilesItCannotPlay) {
  TempAssets assets;
  // 30 samples divide evenly into 10 three-channel frames, so the channel count is the only thing
  // to object to.
  writeWav16(assets.sound("three.wav"), 3, 8000, std::vector<int16_t>(30, 5));
  writeWav16(assets.sound("empty.wav"), 1, 8000, {});
  {
    std::ofstream f(assets.sound("text.wav"));
    f << "just some text, not a sound";
  }
  const std::vector<char> bytes(64, 0);
  writeWavBytes(assets.sound("absurd_rate.wav"), 1, 1, 2147483647, 16, bytes);
  writeWavBytes(assets.sound("slow_rate.wav"), 1, 1, 1, 16, bytes);
  // The writer rounds sample sizes up to whole bytes, 1 for 7 bits and 2 for 12, so the 64 data
  // bytes still hold whole frames and the refusal has to come from the bit depth.
  writeWavBytes(assets.sound("seven_bit.wav"), 1, 1, 8000, 7, bytes);
  writeWavBytes(assets.sound("twelve_bit.wav"), 1, 1, 8000, 12, bytes);
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"three.wav", "3 channels"},
      {"empty.wav", "no"},
      {"absurd_rate.wav", "2147483647 Hz"},
      {"slow_rate.wav", "1 Hz"},
      {"seven_bit.wav", "7-bit samples"},
      {"twelve_bit.wav", "12-bit samples"},
      {"text.wav", ""},
      {"absent.wav", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string err;
    EXPECT_FALSE(AudioClip::decode(assets.sound(c.file), err));
    EXPECT_FALSE(err.empty());
    // The message must carry the offending value, so that the log tells which property of the file
    // was refused.
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
}

TEST(ClipCacheTest, LoadsEachNameOnceFromTheAssetsFolder) {
  TempAssets assets;
  World world;
  LogCapture logs(world);
  writeTone(assets.sound("beep.wav"), 0.25);
  ClipCache cache;
  auto a = cache.get("beep");
  ASSERT_TRUE(a);
  EXPECT_NEAR(a->length(), 0.25, 1e-9);
  // With the file gone, a second get() can succeed only from memory, and the same pointer shows
  // that the clip is shared, not decoded again.
  std::filesystem::remove(assets.sound("beep.wav"));
  EXPECT_EQ(cache.get("beep"), a);            // decoded once, kept
  EXPECT_EQ(cache.get("beep.wav"), nullptr);  // an explicit file name is its own entry
  EXPECT_EQ(logs.countContaining("'beep.wav'"), 1u);
  // One line in total also means that loading "beep" and fetching it again logged nothing.
  EXPECT_TRUE(logs.lines.size() == 1u);
}

TEST(ClipCacheTest, NothingLoadsWithoutAnAssetsFolder) {
  TempAssets assets;  // restores the root afterwards
  setAssetsRoot({});
  World world;
  LogCapture logs(world);
  ClipCache cache;
  EXPECT_EQ(cache.get("click"), nullptr);
  EXPECT_EQ(logs.countContaining("no assets folder"), 1u);
}

// The sounds the scenes name, and a few facts the game's timing depends on.
TEST(ShippedSounds, EveryWavDecodesIsAudibleAndDoesNotClip) {
  const std::filesystem::path dir = std::filesystem::path(FT_SOURCE_ASSETS) / "sounds";
  std::set<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".wav") continue;
    const std::string name = e.path().stem().string();
    SCOPED_TRACE(name);
    // Names are gathered without the extension, the form in which clips are requested. The loop
    // tests whatever is in the folder; the list further down tests that nothing needed is absent.
    found.insert(name);
    std::string err;
    auto clip = AudioClip::decode(e.path(), err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_LT(clip->peak(), 0.99f);
    EXPECT_GT(clip->peak(), 0.25f);
    EXPECT_GT(clip->rms(), 0.01f);
    EXPECT_LE(clip->length(), 20.0);
  }
  for (const char* need :
       {"click",      "gunshot",   "crowd",        "crowd_cheer",   "glass_break", "tick",
        "clock_fast", "doll_song", "head_turn_on", "head_turn_off", "laser",       "win",
        "game_over",  "fall_down", "cookie_break", "tap",           "jump",        "land",
        "sad",        "dialog",    "new_record",   "music_loop"})
    EXPECT_TRUE(found.count(need)) << "missing sounds/" << need << ".wav";

  // The decoding above used full paths, but the cache looks names up under the global root, which
  // has to point at the shipped assets first.
  setAssetsRoot(FT_SOURCE_ASSETS);
  World world;
  ClipCache cache;
  // The song is sung at pitch 6 ÷ walk time so that it ends with the walk phase.
  auto song = cache.get("doll_song");
  ASSERT_TRUE(song);
  // With a walk time of 4 s the pitch is 1.5, and 6 ÷ 1.5 ends the song at 4 s. An error in the
  // length would shift that ending.
  EXPECT_NEAR(song->length(), 6.0, 0.005);
}

}  // namespace
}  // namespace ft::test

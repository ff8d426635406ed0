// The desktop build drawing without a window (SDL's offscreen driver): nothing presents
// the frames, so only the renderer's own bound keeps them from queueing in the GL. With
// two software rasterizer workers and the crowd fixture the peak was 916 MiB over 300
// frames while it grew; it stays near 150 MiB when at most one frame waits.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>

namespace {

TEST(OffscreenRun, FramesDoNotPileUpInTheGl) {
  const std::string prefs =
      ::testing::TempDir() + "offscreen_" + std::to_string(::getpid()) + ".sqlite";
  const std::string cmd = "LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen " + std::string(FT_APP) +
                          " --assets " FT_SOURCE_ASSETS
                          "/../tests/engine/render/data"
                          " --scene Crowd --stats --frames 300 --prefs " +
                          prefs + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  const int st = pclose(p);
  std::remove(prefs.c_str());
  if (out.find("display: ") == std::string::npos)
    GTEST_SKIP() << "no GL context without a window here:\n" << out;
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, std::regex("peak memory: ([0-9.]+) MiB"))) << out;
  EXPECT_LT(std::stod(m[1].str()), 300.0) << out;
}

}  // namespace

// Each mini-game played by the autoplayer (with mistakes, so losing paths count too)
// under a fixed seed gives the same trace on every run and every build type. The
// recorded hashes live in data/trace_hashes.txt: a change that alters a game's
// behaviour shows here as one failing line, and its hash is updated on purpose, with
// the reason in the commit.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string runGame(const std::string& scene, const std::string& prefs) {
  const std::string cmd =
      std::string(FT_APP) + " --assets " FT_SOURCE_ASSETS " --headless --scene " + scene +
      " --seed 7 --autoplay-mistakes 0.3 --seconds 90 --trace --prefs " + prefs + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  pclose(p);
  std::remove(prefs.c_str());
  return out;
}

uint64_t fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::map<std::string, std::string> recorded() {
  std::map<std::string, std::string> m;
  std::ifstream f(FT_TEST_DATA "/trace_hashes.txt");
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string scene, hash;
    if (in >> scene >> hash) m[scene] = hash;
  }
  return m;
}

TEST(Determinism, EveryMiniGameGivesItsRecordedTrace) {
  const auto hashes = recorded();
  ASSERT_FALSE(hashes.empty()) << "no recorded hashes in data/trace_hashes.txt";
  for (const auto& [scene, want] : hashes) {
    const std::string prefs =
        ::testing::TempDir() + "det_" + std::to_string(::getpid()) + "_" + scene + ".sqlite";
    std::remove(prefs.c_str());  // not a store an earlier run with this process id left
    const std::string a = runGame(scene, prefs);
    const std::string b = runGame(scene, prefs);
    ASSERT_NE(a.find("autoplay: " + scene + " level"), std::string::npos)
        << scene << ": no round was played\n"
        << a.substr(0, 2000);
    EXPECT_EQ(a, b) << scene << ": two runs of the same seed differ";
    char got[32];
    std::snprintf(got, sizeof got, "%016llx", static_cast<unsigned long long>(fnv1a(a)));
    EXPECT_EQ(got, want) << scene << ": the trace changed; if that is on purpose, record " << got;
  }
}

}  // namespace

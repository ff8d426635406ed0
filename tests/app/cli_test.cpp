// The fourtrials executable from outside: options, scripted runs, traces, watches, stats.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>

namespace {

struct Outcome {
  int status;
  std::string out;  // stdout and stderr together
};

Outcome run(const std::string& args, const std::string& assets = FT_TEST_DATA "/assets") {
  std::string cmd = std::string(FT_APP) + " --assets " + assets + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  int st = pclose(p);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// A fresh store for the test: a file left by an earlier run whose process had the same
// id would start the game at that run's level.
std::string prefsFile() {
  const std::string path = ::testing::TempDir() + "cli_" + std::to_string(::getpid()) + "_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                           ".sqlite";
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  return path;
}

TEST(Cli, HelpDocumentsTheScriptFormat) {
  Outcome r = run("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* s :
       {"--headless", "--script", "--trace", "--watch", "--pref", "hold [JOYSTICK] X Y"})
    EXPECT_NE(r.out.find(s), std::string::npos) << s;
}

TEST(Cli, VersionNamesTheGameAndItsVersion) {
  Outcome r = run("--version");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(std::regex_match(r.out, std::regex("fourtrials [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << r.out;
}

TEST(Cli, BadOptionsAreRefused) {
  for (const char* a :
       {"--frames x", "--bogus", "--pref NOEQUALS", "--pref K=99999999999",
        "--autoplay-mistakes 1.5", "--autoplay-mistakes -0.1", "--autoplay-mistakes nan",
        "--autoplay-rounds -1", "--samples 17", "--samples -1"}) {
    Outcome r = run(std::string("--headless ") + a);
    EXPECT_EQ(r.status, 2) << a << "\n" << r.out;
  }
}

TEST(Cli, StatsReportFramesTimesAndMemory) {
  Outcome r = run("--headless --scene Panel --seconds 10 --stats --prefs " + prefsFile());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("frames: 600\n"), std::string::npos) << r.out;
  EXPECT_TRUE(std::regex_search(r.out, std::regex("mean frame: [0-9.]+ ms")));
  EXPECT_TRUE(std::regex_search(r.out, std::regex("worst frame: [0-9.]+ ms")));
  EXPECT_TRUE(std::regex_search(r.out, std::regex("peak memory: [0-9.]+ MiB")));
}

TEST(Cli, ScriptActionsTakeEffectAtTheirFramesAndWatchesReportEachChangeOnce) {
  Outcome r = run("--headless --scene Panel --trace --prefs " + prefsFile() +
                  " --pref LEVEL_NUMBER=3 --script " FT_TEST_DATA
                  "/show_hide.txt"
                  " --watch Panel.active --watch pref.LEVEL_NUMBER --watch Title.Text.text");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string& o = r.out;
  EXPECT_NE(o.find("== scene \"Panel\" loaded"), std::string::npos) << o;
  // The press named frame 3 is applied at the start of frame 3 and shows in that frame.
  EXPECT_NE(o.find("[frame 3 | 0.033s | scaled 0.033s | Panel] script: frame 3 press ShowButton"),
            std::string::npos)
      << o;
  EXPECT_NE(o.find("[frame 3 | 0.050s | scaled 0.050s | Panel] watch Panel.active = true"),
            std::string::npos)
      << o;
  // at 0.5 s: the call runs before frame 31.
  EXPECT_NE(o.find("[frame 31 | 0.500s | scaled 0.500s | Panel] script: at 0.5 call "
                   "HideButton.Button.press"),
            std::string::npos)
      << o;
  EXPECT_NE(o.find("watch Panel.active = false"), std::string::npos) << o;
  // First values once, and each change once.
  auto count = [&](const std::string& s) {
    size_t n = 0;
    for (size_t p = o.find(s); p != std::string::npos; p = o.find(s, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("watch Panel.active = "), 3u) << o;
  EXPECT_EQ(count("watch pref.LEVEL_NUMBER = 3"), 1u) << o;
  EXPECT_EQ(count("watch Title.Text.text = \"Fixture\""), 1u) << o;
  EXPECT_NE(o.find("script: at 0.6 hold 1 0"), std::string::npos);
  EXPECT_NE(o.find("script: at 0.7 release"), std::string::npos);
  // The run stops at 1 s.
  EXPECT_EQ(o.find("[frame 62 "), std::string::npos) << o;
}

TEST(Cli, UnknownNamesInScriptsAndWatchesAreRefusedBeforeTheRun) {
  struct Case {
    std::string script;
    std::string watch;
    std::string mentions;
  } cases[] = {
      {"at 1 press Nope", "", "unknown object 'Nope'"},
      {"at 1 call HideButton.Nope.press", "", "unknown component type 'Nope'"},
      {"at 1 call HideButton.Text.press", "", "has no component 'Text'"},
      {"at 1 call HideButton.Button.explode", "", "has no operation 'explode'"},
      {"", "Nope.active", "unknown object 'Nope'"},
      {"", "Title.Text.colour", "has no field 'colour'"},
      {"", "Title.Nope.x", "unknown component type 'Nope'"},
      {"", "Title.Button.calls", "has no component 'Button'"},
  };
  for (const Case& c : cases) {
    std::string args = "--headless --scene Panel --seconds 1 --prefs " + prefsFile();
    std::string file = ::testing::TempDir() + "bad_script.txt";
    if (!c.script.empty()) {
      FILE* f = std::fopen(file.c_str(), "w");
      std::fputs(c.script.c_str(), f);
      std::fclose(f);
      args += " --script " + file;
    }
    if (!c.watch.empty()) args += " --watch " + c.watch;
    args += " --trace";
    Outcome r = run(args);
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("== scene"), std::string::npos) << "the run must not start:\n" << r.out;
  }
}

TEST(Cli, ADamagedStoreIsRefusedAndLeftAlone) {
  std::string path = prefsFile();
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("this is not a database, but it is somebody's file", f);
  std::fclose(f);
  Outcome r = run("--headless --scene Panel --seconds 1 --prefs " + path);
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find(path), std::string::npos) << r.out;
  f = std::fopen(path.c_str(), "rb");
  char buf[128] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "this is not a database, but it is somebody's file");
}

// A full disk stood in for by a file-size limit (root ignores permissions): the game starts with
// the stored level, plays its rounds, says once that progress is not being saved and exits
// normally instead of being killed by the limit.
TEST(Cli, AStoreThatCannotBeWrittenLeavesTheGamePlaying) {
  const std::string path = prefsFile();
  ASSERT_EQ(run("--headless --scene Panel --frames 1 --pref LEVEL_NUMBER=3 --prefs " + path).status,
            0);
  const std::string cmd = "ulimit -f 4; " + std::string(FT_APP) +
                          " --assets " FT_SOURCE_ASSETS
                          " --headless --autoplay --autoplay-rounds 2 --prefs " +
                          path + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  const int st = pclose(p);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "status " << st << "\n" << out;
  EXPECT_NE(out.find("autoplay: RedLight level 4 won"), std::string::npos) << out;
  const std::string notice = "notice: Progress is not being saved: the disk is full";
  const size_t first = out.find(notice);
  EXPECT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find(notice, first + 1), std::string::npos) << "said once:\n" << out;
}

// The game itself, played by --autoplay on the simulated ad network: the interstitial
// after each won round shows, and it is closed after its countdown, so the next one
// shows too (left open, every later one would fail as "already showing").
TEST(Cli, AutoplayWinsRoundsAndEachInterstitialShowsAfterTheLastClosed) {
  Outcome r = run("--headless --autoplay-rounds 3 --seconds 300 --trace --prefs " + prefsFile(),
                  FT_SOURCE_ASSETS);
  ASSERT_EQ(r.status, 0) << r.out;
  auto count = [&](const std::string& s) {
    size_t n = 0;
    for (size_t at = r.out.find(s); at != std::string::npos; at = r.out.find(s, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("autoplay: RedLight level 1 won"), 1u) << r.out;
  // The later rounds are the next games in the turn order, whichever they are; the run
  // ends with the third outcome, so two restarts showed an interstitial each.
  EXPECT_EQ(count(" won after "), 3u) << r.out;
  EXPECT_EQ(count("Interstitial revenue paid"), 2u) << r.out;
  EXPECT_EQ(count("AdAlreadyShowing"), 0u) << r.out;
}

}  // namespace

namespace {

Outcome shell(const std::string& cmd) {
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  int st = pclose(p);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

TEST(Cli, AWrongAssetsFolderIsRefusedNamingItAndWhereItCameFrom) {
  const std::string app = FT_APP;
  const std::string noScenes = ::testing::TempDir();  // a folder, but no scenes/build.json
  struct Case {
    std::string cmd;
    std::string mentions;
  } cases[] = {
      {app + " --headless --assets /no/such/folder",
       "'/no/such/folder' (from --assets) does not exist"},
      {app + " --headless --assets " + noScenes, "(from --assets) is not an assets folder"},
      {"FOURTRIALS_ASSETS=/no/such/folder " + app + " --headless",
       "'/no/such/folder' (from FOURTRIALS_ASSETS) does not exist"},
  };
  for (const Case& c : cases) {
    Outcome r = shell(c.cmd);
    EXPECT_EQ(r.status, 3) << c.cmd << "\n" << r.out;
    EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
  }
}

TEST(Cli, AnUnknownSceneIsRefusedListingTheBuildsScenes) {
  Outcome r = run("--headless --scene Nowhere --prefs " + prefsFile());
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_NE(r.out.find("--scene Nowhere: no such scene in the build; its scenes: Panel"),
            std::string::npos)
      << r.out;
}

TEST(Cli, ASceneOpenedDirectlyHasThePersistentServices) {
  // Started at the round, the services made by the loading scene are there, and the
  // round asks for its banner as after a normal start.
  Outcome r = run("--headless --scene RedLight --seconds 1 --trace --prefs " + prefsFile() +
                      " --watch Mediation_ADS_Manager.active --watch Sound_Manager.active",
                  FT_SOURCE_ASSETS);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("watch Mediation_ADS_Manager.active = true"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("watch Sound_Manager.active = true"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ads call showBanner"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Show Banner"), std::string::npos) << r.out;
}

TEST(Cli, ASceneOpenedDirectlyFollowsTheStoredMusicSwitch) {
  // The loading screen's check does not run, the sound manager's own start does.
  for (const char* music : {"0", "1"}) {
    Outcome r = run("--headless --scene RedLight --seconds 0.5 --prefs " + prefsFile() +
                        " --pref MusicOnOff=" + music + " --watch Playarea_BG.AudioSource.volume",
                    FT_SOURCE_ASSETS);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string last = r.out.substr(r.out.rfind("watch Playarea_BG"));
    EXPECT_EQ(last.rfind(std::string("watch Playarea_BG.AudioSource.volume = ") +
                             (music[0] == '0' ? "0.300" : "0.000"),
                         0),
              0u)
        << "MusicOnOff " << music << "\n"
        << r.out;
  }
}

}  // namespace

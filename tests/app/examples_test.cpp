// The worked examples of docs/scripted-runs.md, run as the doc shows them on the shipped
// scenes: each script file of docs/examples/ played with its watches, and the rules the
// doc's output shows checked (a piece falls, a panel breaks, the meter rises with a tap),
// so the doc cannot rot. Frame numbers are left to the doc.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> runExample(const std::string& scene, const std::string& script,
                                    const std::string& watches) {
  const std::string prefs =
      ::testing::TempDir() + "example_" + std::to_string(::getpid()) + "_" + scene + ".sqlite";
  std::remove(prefs.c_str());
  const std::string cmd =
      std::string(FT_APP) + " --assets " FT_SOURCE_ASSETS " --headless --scene " + scene +
      " --seed 7 --prefs " + prefs + " --script " FT_SOURCE_ASSETS "/../docs/examples/" + script +
      " --trace " + watches + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  pclose(p);
  std::remove(prefs.c_str());
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(l.substr(l.find("] ") + 2));
  return lines;
}

// The index of the first line at or after `from` that starts with `text`, or -1.
long find(const std::vector<std::string>& lines, const std::string& text, long from = 0) {
  for (size_t i = static_cast<size_t>(std::max(from, 0L)); i < lines.size(); ++i)
    if (lines[i].rfind(text, 0) == 0) return static_cast<long>(i);
  return -1;
}

// The numbers of a watched vector line "watch X = [a, b, c]".
std::vector<float> numbers(const std::string& line) {
  std::vector<float> v;
  std::string s = line.substr(line.find('=') + 1);
  for (char& c : s)
    if (c == '[' || c == ']' || c == ',') c = ' ';
  std::istringstream in(s);
  for (float f; in >> f;) v.push_back(f);
  return v;
}

std::string all(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST(Examples, GlassTheFragilePanelBreaksUnderTheJumperAndTheRoundIsLost) {
  auto l = runExample("Glass", "glass.txt",
                      "--watch Manager.Glass_GameManager.IS_GAME_RUNNING "
                      "--watch \"count(active tag:Platform)\" --watch Row2/PanelR.active "
                      "--watch FailDialog.active --watch Player.Transform.position");
  const long third = find(l, "script: at 7.8 press RightButton");
  ASSERT_GE(third, 0) << all(l);
  // The two sturdy panels held: no panel went before the third jump.
  EXPECT_EQ(find(l, "watch count(active tag:Platform) = 29"),
            find(l, "watch count(active tag:Platform) = 29", third))
      << all(l);
  const long broke = find(l, "watch Row2/PanelR.active = absent", third);
  ASSERT_GE(broke, 0) << all(l);
  EXPECT_GE(find(l, "sound start BreakSound clip \"glass_break\"", third), 0);
  // The jumper falls into the pit, the round stops, the fail dialog opens.
  bool fell = false;
  for (long i = broke; i >= 0 && (i = find(l, "watch Player.Transform.position", i + 1)) >= 0;)
    fell = fell || numbers(l[static_cast<size_t>(i)])[1] < -2;
  EXPECT_TRUE(fell) << all(l);
  const long stopped = find(l, "watch Manager.Glass_GameManager.IS_GAME_RUNNING = false", broke);
  EXPECT_GE(stopped, 0) << all(l);
  EXPECT_GE(find(l, "watch FailDialog.active = true", stopped), 0) << all(l);
}

TEST(Examples, CookieTappedPiecesFallAndATapOnTheShapeLosesTheRound) {
  auto l = runExample("Cookie", "cookie.txt",
                      "--watch Manager.Cookie_Game_Manager.IS_GAME_RUNNING "
                      "--watch star/Piece18.Transform.position --watch FailDialog.active "
                      "--watch FailDialogBody.Text.text");
  const long middle = find(l, "script: at 2.6 pointer 640 344");
  ASSERT_GE(middle, 0) << all(l);
  // Each of the three taps on a piece broke one off before the middle was touched.
  long at = find(l, "script: at 1.13 pointer 622 483");
  for (int i = 0; i < 3; ++i) {
    at = find(l, "sound start BreakSound", at + 1);
    ASSERT_GE(at, 0) << all(l);
    EXPECT_LT(at, middle) << all(l);
  }
  EXPECT_GT(find(l, "Game Over..."), middle) << all(l);
  // The first piece tapped fell from the cookie.
  bool fell = false;
  for (long i = 0; (i = find(l, "watch star/Piece18.Transform.position", i + 1)) >= 0 && i < middle;)
    fell = fell || numbers(l[static_cast<size_t>(i)])[1] < 0.3f;
  EXPECT_TRUE(fell) << all(l);
  const long stopped = find(l, "watch Manager.Cookie_Game_Manager.IS_GAME_RUNNING = false", middle);
  EXPECT_GE(stopped, 0) << all(l);
  EXPECT_GE(find(l, "watch FailDialog.active = true", stopped), 0) << all(l);
}

TEST(Examples, TugWarEachTapRaisesTheMeterAndTheRopeFollowsTheBar) {
  auto l = runExample("TugWar", "tugwar.txt",
                      "--watch Manager.TugWar_GameManager.IS_GAME_RUNNING "
                      "--watch Tap_To_Move.Slider.value --watch Green_Target.Slider.value "
                      "--watch Rope.Transform.position");
  const long tap = find(l, "script: at 1.0 press TapButton");
  ASSERT_GE(tap, 0) << all(l);
  ASSERT_GE(find(l, "watch Manager.TugWar_GameManager.IS_GAME_RUNNING = true"), 0) << all(l);
  // Untapped, the meter sinks; the tap raises it by 5 at once.
  long before = -1;
  for (long i = 0; (i = find(l, "watch Tap_To_Move.Slider.value", i + 1)) >= 0 && i < tap;)
    before = i;
  const long after = find(l, "watch Tap_To_Move.Slider.value", tap);
  ASSERT_GE(before, 0);
  ASSERT_GE(after, 0);
  EXPECT_LT(numbers(l[static_cast<size_t>(before)])[0], 50) << all(l);
  EXPECT_FLOAT_EQ(numbers(l[static_cast<size_t>(after)])[0],
                  numbers(l[static_cast<size_t>(before)])[0] + 5)
      << all(l);
  // While the meter stays near the target the bar is green and the rope goes the
  // player's way (toward -z).
  long rope = -1;
  for (long i = 0; (i = find(l, "watch Rope.Transform.position", i + 1)) >= 0 && i < tap;) rope = i;
  ASSERT_GE(rope, 0);
  EXPECT_LT(numbers(l[static_cast<size_t>(rope)])[2], 0) << all(l);
}

}  // namespace

// The script format: what parses, what is refused, and with which line.
#include <gtest/gtest.h>

#include "harness/script.h"

namespace ft {
namespace {

// Runs script text through the parser and checks both outcomes: the list of actions it returns, or
// the ScriptError it throws. Good input comes once from an inline string and once from a data
// file, and the fields of the parsed actions are read back. Bad input is a table of single lines,
// each of which has to fail with its file, its line number and a telling fragment of the message.
// Nothing is run here; no world or scene is involved.
TEST(ScriptParse, EveryActionKind) {
  Script s = Script::parse(
      "# a comment\n"
      "\n"
      "at 1.5 press Start_Button   # trailing comment\n"
      "frame 120 call GameManager.GameManager.Tap_ToStart\n"
      "at 2 tap Piece_3\n"
      "at 2 hold 0 1\n"
      "at 2 hold Stick -0.5 1\n"
      "at 4.5 release\n"
      "at 5 key back\n"
      "at 10 stop\n",
      "s.txt");
  const auto& a = s.actions();
  // The string has ten lines; the comment and the blank one yield nothing, which leaves eight. The
  // stop line counts as an action and also sets the stop time read at the end.
  ASSERT_EQ(a.size(), 8u);
  EXPECT_EQ(a[0].kind, ScriptAction::Kind::Press);
  EXPECT_EQ(a[0].object, "Start_Button");
  EXPECT_EQ(*a[0].atSeconds, 1.5);
  // The kept text is the source line without its trailing comment and without the spaces before
  // it.
  EXPECT_EQ(a[0].text, "at 1.5 press Start_Button");
  // Found by kind, not by index, so the checks do not depend on where a frame-timed action lands
  // among those timed in seconds.
  auto call =
      std::find_if(a.begin(), a.end(), [](auto& x) { return x.kind == ScriptAction::Kind::Call; });
  ASSERT_NE(call, a.end());
  EXPECT_EQ(call->object, "GameManager");
  EXPECT_EQ(call->component, "GameManager");
  EXPECT_EQ(call->operation, "Tap_ToStart");
  EXPECT_EQ(*call->atFrame, 120u);
  // Of the two hold lines one names Stick and the other gives only axes; the second must get the
  // object name Joystick by default.
  auto holdDefault = std::find_if(a.begin(), a.end(), [](auto& x) {
    return x.kind == ScriptAction::Kind::Hold && x.object == "Joystick";
  });
  ASSERT_NE(holdDefault, a.end());
  EXPECT_EQ(holdDefault->axes, (Vec2{0, 1}));
  EXPECT_EQ(s.stopTime(), 10.0);
}

TEST(ScriptParse, TheFixtureWithEveryActionParsesInFileOrder) {
  Script s = Script::load(FT_TEST_DATA "/every_action.txt");
  using K = ScriptAction::Kind;
  std::vector<K> kinds;
  for (const ScriptAction& a : s.actions()) kinds.push_back(a.kind);
  EXPECT_EQ(kinds,
            (std::vector<K>{K::Press,   K::Call,      K::Tap,        K::Hold,    K::Hold,
                            K::Release, K::Key,       K::Key,        K::Pointer, K::ReleasePointer,
                            K::Drag,    K::Activate,  K::Deactivate, K::Set,     K::Set,
                            K::Set,     K::TimeScale, K::Ads,        K::Ads,     K::Ads,
                            K::Stop}));
  // Indexes follow the list above: 7 is the second Key, 14 and 15 are the second and third Set.
  EXPECT_EQ(*s.actions()[7].holdSeconds, 1.5);
  // The value of a set stays text here, with the spaces inside its brackets.
  EXPECT_EQ(s.actions()[14].valueText, "[0, 1, 2]");
  EXPECT_TRUE(s.actions()[15].staticField);
  EXPECT_TRUE(s.hasStop());
}

TEST(ScriptParse, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* mentions;
  } cases[] = {
      {"at x press A", "bad time"},
      {"soon 1 press A", "unknown timing"},
      {"at 1 jump A", "unknown action"},
      {"at 1 press", "takes 1 argument"},
      {"at 1 call A.B", "OBJECT.Component.Operation"},
      {"at 1 hold 2 0", "-1..1"},
      {"at 1 key f13", "unknown key"},
      {"frame 1.5 press A", "whole number"},
      {"at -1 press A", "bad time"},
      // Numbers that are not finite or not in range never reach the run.
      {"at nan press A", "bad time"},
      {"at inf press A", "bad time"},
      {"at 1e400 press A", "bad time"},
      {"at 1e8 press A", "bad time"},
      {"frame 0 press A", "whole number from 1"},
      {"frame -1 press A", "whole number from 1"},
      {"frame 18446744073709551617 press A", "whole number from 1"},
      {"frame 1e3 press A", "whole number from 1"},
      {"at 1 hold nan nan", "-1..1"},
      {"at 1 hold 0 inf", "-1..1"},
      {"at 1 pointer 1281 0", "pointer x"},
      {"at 1 pointer 3 nan", "pointer y"},
      {"at 1 drag 0 0 10 10 0", "more than 0"},
      {"at 1 drag 0 0 10 10 inf", "drag seconds"},
      {"at 1 timescale nan", "time scale"},
      {"at 1 timescale -1", "time scale"},
      {"at 1 key w nan", "key hold seconds"},
      {"at 1 key w 0", "more than 0"},
      {"at 1 key f13 1", "unknown key"},
      {"at 1 ads click nothing", "unknown ad format"},
      {"at 1 ads fail-next-display banner", "unknown ad format"},
      {"at 1 ads dance", "ads takes"},
      {"at 1 set A.B", "set takes"},
      {"at 1 set A.B.C.D 1", "set takes"},
      {"at 1 activate A#x", "copy number"},
      {"at 1 call A/.B.C", "empty object name"},
  };
  // The range cases include values that could slip through by conversion: 18446744073709551617 is
  // 2^64 + 1, which would wrap to the valid frame 1 in 64 bits.
  for (const Case& c : cases) {
    try {
      Script::parse(std::string("# first line\n") + c.text + "\n", "bad.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScriptError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("bad.txt:2:"), std::string::npos) << m;
      EXPECT_NE(m.find(c.mentions), std::string::npos) << m;
    }
  }
}

}  // namespace
}  // namespace ft

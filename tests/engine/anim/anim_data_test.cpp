// Reading clip and controller files: what is accepted, and errors that name the
// file, the item and the problem.
#include <gtest/gtest.h>

#include <filesystem>

#include "anim/anim_assets.h"
#include "core/world.h"

namespace ft {
namespace {

// Feeds small JSON texts and broken data folders to the clip and controller readers and checks the
// values or messages that come back. The text parsers stop at the first problem by throwing
// AnimDataError, so a table of bad inputs can check each message by a fragment of it. The
// libraries read a whole folder instead: they keep the good items, remember the errors, and throw
// only when a bad or unknown name is asked for with get. Controllers name their clips, so reading
// a controller needs a clip library, and a bad clip carries through to the controller that uses
// it.
const std::filesystem::path kData = FT_TEST_DATA;

// Gives the parser's message, or an empty string when the text is accepted. Since an empty string
// holds no file name, a malformed text that gets through fails its case. Another exception type is
// not caught here and fails the whole test.
std::string clipError(const std::string& json) {
  try {
    parseClipText(json, "clips/x.json");
  } catch (const AnimDataError& e) {
    return e.what();
  }
  return "";
}

// Each key is a [time, value] pair. The second track leaves out its path, which must read as an
// empty path and not as an error.
TEST(ClipText, ReadsKeysAndConvertsEulerToRotations) {
  auto clips =
      parseClipText(R"({"clips": [{"name": "A", "length": 2, "wrap": "pingpong", "tracks": [
      {"path": "Hips/Head", "property": "localEulerAngles", "keys": [[0, [0, 90, 0]], [2, [0, 0, 0]]]},
      {"property": "active", "keys": [[1, false]]}]}]})",
                    "x.json");
  ASSERT_EQ(clips.size(), 1u);
  const Clip& c = clips[0];
  EXPECT_EQ(c.wrap, WrapMode::PingPong);
  EXPECT_FLOAT_EQ(c.length, 2);
  ASSERT_EQ(c.tracks.size(), 2u);
  EXPECT_EQ(c.tracks[0].path, "Hips/Head");
  // Euler keys are stored as quaternions, so the check measures the angle between two rotations.
  // Comparing components would be too strict, because q and -q are the same rotation and the
  // conversion rounds.
  EXPECT_LT(angleBetween(c.tracks[0].quats[0], Quat::euler({0, 90, 0})), 0.1f);
  EXPECT_EQ(c.tracks[1].path, "");
  EXPECT_FALSE(c.tracks[1].flags[0]);
}

// Each text breaks one rule, so the message can only come from that rule. Indices in messages
// count from 0 and columns from 1: in the 1e400 case the number starts at the 36th character of
// its single line, inside 'clips[0].length'.
TEST(ClipText, MalformedClipsNameFileClipAndProblem) {
  struct Case {
    const char* json;
    // A fragment of the message, not the whole of it, so wording around it may change without
    // touching the table.
    const char* want;
  } cases[] = {
      {R"({"clips": [{"name": "A", "length": 1,}]})", "not valid JSON"},
      {R"({"clip": []})", "unknown key 'clip'"},
      {R"({"clips": [{"length": 1}]})", "missing 'name'"},
      {R"({"clips": [{"name": "A"}]})", "clip 'A': missing 'length'"},
      {R"({"clips": [{"name": "A", "length": -1}]})",
       "clip 'A': field 'length': length must not be negative"},
      {R"({"clips": [{"name": "A", "length": 1, "wrap": "forever"}]})",
       "unknown wrap mode 'forever'"},
      {R"({"clips": [{"name": "A", "length": 1, "wrapMode": "loop"}]})", "unknown key 'wrapMode'"},
      {R"({"clips": [{"name": "A", "length": 1, "tracks": [{"path": "", "property": "color",
          "keys": [[0, [1,1,1]]]}]}]})",
       "unknown property 'color'"},
      {R"({"clips": [{"name": "A", "length": 1, "tracks": [{"property": "localPosition", "keys": []}]}]})",
       "at least one key"},
      {R"({"clips": [{"name": "A", "length": 1, "tracks": [{"path": "Arm", "property": "localPosition",
          "keys": [[0.5, [0,0,0]], [0.2, [1,0,0]]]}]}]})",
       "clip 'A': field 'tracks[0] ('Arm' localPosition).keys[1]': time 0.2 comes before the "
       "previous key's 0.5"},
      {R"({"clips": [{"name": "A", "length": 1, "tracks": [{"property": "localPosition",
          "keys": [[1.5, [0,0,0]]]}]}]})",
       "outside the clip's 0..1"},
      {R"({"clips": [{"name": "A", "length": 1, "tracks": [{"property": "localScale",
          "keys": [[0, [1, 1]]]}]}]})",
       "keys[0].value': expected [x, y, z]"},
      {R"({"clips": [{"name": "A", "length": 1, "tracks": [{"property": "localRotation",
          "keys": [[0, [0, 0, 0, 0]]]}]}]})",
       "a rotation of length 0"},
      {R"({"clips": [{"name": "A", "length": 1, "tracks": [{"property": "active",
          "keys": [[0, 1]]}]}]})",
       "expected true or false"},
      {R"({"clips": [{"name": "A", "length": 1, "tracks": [{"property": "localPosition",
          "keys": [[0, "up"]]}]}]})",
       "expected [x, y, z]"},
      {R"({"clips": [{"name": "A", "length": 1, "tracks": [
          {"path": "Arm", "property": "localEulerAngles", "keys": [[0, [0,0,0]]]},
          {"path": "Arm", "property": "localRotation", "keys": [[0, [0,0,0,1]]]}]}]})",
       "a second rotation track for path 'Arm'"},
      {R"({"clips": [{"name": "A", "length": 1}, {"name": "A", "length": 2}]})",
       "clip 'A': defined twice"},
      {R"({"clips": [null]})", "field 'clips[0]': expected a clip (an object), got null"},
      {R"({"clips": [{"name": "A", "length": 1e400}]})",
       "line 1, column 36: field 'clips[0].length': the number 1e400 is out of range"},
      {R"({"clips": [{"name": "A", "length": 1, "length": 2}]})",
       "field 'clips[0].length': the key 'length' is written twice"},
  };
  for (const Case& c : cases) {
    std::string e = clipError(c.json);
    EXPECT_NE(e.find("clips/x.json"), std::string::npos) << c.json << "\n -> " << e;
    EXPECT_NE(e.find(c.want), std::string::npos) << c.json << "\n -> " << e;
  }
}

// The clip library is a real one because a state's clip name is looked up while the controller is
// parsed, which is how 'Nope' is refused. The other cases leave the clip out, so the error comes
// from the part each one breaks.
TEST(ControllerText, MalformedControllersNameFileControllerAndProblem) {
  ClipLibrary clips(kData / "anim" / "clips");
  // Puts one layer into an otherwise valid controller 'C', so a case spells out only what it
  // breaks. Without the second argument the controller has no parameters.
  auto wrap = [](const std::string& layer, const std::string& params = "[]") {
    return R"({"controllers": [{"name": "C", "parameters": )" + params + R"(, "layers": [)" +
           layer + "]}]}";
  };
  // One parameter of each kind, since the two take different conditions: a bool must say which
  // value it waits for, while a trigger must not.
  const std::string boolParam =
      R"([{"name": "b", "type": "bool"}, {"name": "t", "type": "trigger"}])";
  struct Case {
    // Holds a string, not a pointer as in the clip table, because wrap returns a temporary whose
    // characters would be gone before the loop reads them.
    std::string json;
    const char* want;
  } cases[] = {
      {wrap(R"({"defaultState": "S", "states": [{"name": "S", "clip": "Nope"}]})"),
       "controller 'C': state 'S': field 'clip': no clip 'Nope'"},
      {wrap(R"({"defaultState": "T", "states": [{"name": "S"}]})"), "no state 'T' in this layer"},
      {wrap(R"({"defaultState": "S", "states": [{"name": "S"}, {"name": "S"}]})"),
       "state 'S' defined twice"},
      {wrap(R"({"defaultState": "S", "states": []})"), "at least one state"},
      {wrap(R"({"defaultState": "S", "states": [{"name": "S"}], "transitions": [
           {"from": "S", "to": "X", "conditions": [{"param": "b", "is": true}]}]})",
            boolParam),
       "(S -> X).to': no state 'X'"},
      {wrap(R"({"defaultState": "S", "states": [{"name": "S"}], "transitions": [
           {"from": "any", "to": "S", "conditions": [{"param": "zz", "is": true}]}]})",
            boolParam),
       "no parameter 'zz'"},
      {wrap(R"({"defaultState": "S", "states": [{"name": "S"}], "transitions": [
           {"from": "any", "to": "S", "conditions": [{"param": "b"}]}]})",
            boolParam),
       "a bool condition needs"},
      {wrap(R"({"defaultState": "S", "states": [{"name": "S"}], "transitions": [
           {"from": "any", "to": "S", "conditions": [{"param": "t", "is": true}]}]})",
            boolParam),
       "a trigger condition has no"},
      {wrap(R"({"defaultState": "S", "states": [{"name": "S"}], "transitions": [
           {"from": "S", "to": "S"}]})"),
       "needs a condition or an exit time"},
      {wrap(R"({"defaultState": "S", "states": [{"name": "S"}]})",
            R"([{"name": "b", "type": "float"}])"),
       "unknown parameter type 'float'"},
      {wrap(R"({"defaultState": "S", "states": [{"name": "S"}]})",
            R"([{"name": "t", "type": "trigger", "default": true}])"),
       "a trigger has no default"},
      {wrap(R"({"defaultState": "S", "states": [{"name": "S"}]})",
            R"([{"name": "b", "type": "bool"}, {"name": "b", "type": "bool"}])"),
       "parameter 'b' defined twice"},
      {R"({"controllers": [{"name": "C", "layers": []}]})", "at least one layer"},
      {wrap(R"({"defaultState": "S", "states": [{"name": "S"}], "transitions": [
           {"from": "S", "to": "S", "exitTime": -1e400}]})"),
       "transitions[0].exitTime': the number -1e400 is out of range"},
      {R"({"controllers": [null]})", "expected a controller (an object), got null"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a case that does not throw leaves it empty and cannot pass
    // on the message of the case before it.
    std::string e;
    try {
      parseControllerText(c.json, "controllers/c.json", clips);
    } catch (const AnimDataError& err) {
      e = err.what();
    }
    EXPECT_NE(e.find("controllers/c.json"), std::string::npos) << c.json << "\n -> " << e;
    EXPECT_NE(e.find(c.want), std::string::npos) << c.json << "\n -> " << e;
  }
}

// The file lists the "any" transition second, yet it must come out at index 0, ahead of the
// exit-time transition from S. Neither state says whether it loops, so the flag has to come from
// its clip.
TEST(ControllerText, AnyTransitionsAreCheckedFirstAndLoopFollowsTheClip) {
  ClipLibrary clips(kData / "anim" / "clips");
  auto list = parseControllerText(R"({"controllers": [{"name": "C",
      "parameters": [{"name": "b", "type": "bool"}],
      "layers": [{"defaultState": "S", "states": [{"name": "S", "clip": "Slide"}, {"name": "L", "clip": "Wave"}],
        "transitions": [{"from": "S", "to": "L", "exitTime": 1},
                        {"from": "any", "to": "S", "conditions": [{"param": "b", "is": true}]}]}]}]})",
                                  "c.json", clips);
  const LayerDef& l = list.at(0).layers.at(0);
  EXPECT_EQ(l.transitions[0].from, Transition::kAnyState);
  EXPECT_FALSE(l.states[0].loop);  // a once clip
  EXPECT_TRUE(l.states[1].loop);   // a loop clip
}

// A folder with a file that is not JSON, a file with one good and one bad clip,
// and a later file that defines "Good" again.
TEST(ClipLibrary, BadFilesAndItemsAreLeftOutAndReportedByName) {
  // Building the library over a folder with bad files must not throw. The errors wait in
  // loadErrors and in what get throws.
  ClipLibrary lib(kData / "badroot" / "anim" / "clips");
  auto good = lib.find("Good");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->wrap, WrapMode::Loop);  // the first definition wins
  // find answers a bad clip with null, while get below throws the reason recorded when the file
  // was read.
  EXPECT_EQ(lib.find("Bad"), nullptr);
  try {
    lib.get("Bad");
    // Without this line, a get that returned normally would let the test pass.
    ADD_FAILURE() << "no throw";
  } catch (const AnimDataError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("b_mixed.json: line 6, column 89: clip 'Bad'"), std::string::npos) << m;
    EXPECT_NE(m.find("comes before"), std::string::npos) << m;
  }
  try {
    lib.get("X");  // only in the file that is not JSON
    ADD_FAILURE() << "no throw";
  } catch (const AnimDataError& e) {
    std::string m = e.what();
    // A name found nowhere may have been in the unreadable file, so the message must also point to
    // that file.
    EXPECT_NE(m.find("no clip 'X'"), std::string::npos) << m;
    EXPECT_NE(m.find("a_broken.json"), std::string::npos) << m;
  }
  const auto& errs = lib.loadErrors();
  // One error for each file: the broken JSON, the clip 'Bad', and the second 'Good'. This must be
  // an ASSERT, as errs[2] below would read past the end of a shorter list.
  ASSERT_EQ(errs.size(), 3u);
  EXPECT_NE(errs[2].find("c_again.json: clip 'Good': already defined in"), std::string::npos)
      << errs[2];
}

TEST(ControllerLibrary, StateWithABadClipFailsItsControllerOnly) {
  // Takes the root folder, whereas ClipLibrary is given the clips folder itself.
  AnimAssets assets(kData / "badroot");
  EXPECT_TRUE(assets.controllers().find("UsesGood"));
  EXPECT_FALSE(assets.controllers().find("UsesBad"));
  try {
    assets.controllers().get("UsesBad");
    ADD_FAILURE() << "no throw";
  } catch (const AnimDataError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("ctl.json: line 3, column 91: controller 'UsesBad': state 'S'"),
              std::string::npos)
        << m;
    // The message keeps the cause too: first the place in the controller file, then the place in
    // the clip file where 'Bad' went wrong.
    EXPECT_NE(m.find("b_mixed.json: line 6, column 89: clip 'Bad'"), std::string::npos) << m;
  }
}

// Nobody can ask for an entry that has no name, so the library says so while reading.
TEST(ClipLibrary, AnEntryWithoutANameIsRefusedAloudAndTheRestLoad) {
  World w;
  w.logHub().setEcho(false);
  std::vector<std::string> lines;
  // The sink has to be in place before the library is built, or a line logged while reading would
  // be missed. Each line is copied, since a string_view does not own its text.
  w.logHub().addSink([&](std::string_view l) { lines.emplace_back(l); });
  ClipLibrary lib(kData / "nullroot" / "anim" / "clips");
  EXPECT_TRUE(lib.find("Before"));
  EXPECT_TRUE(lib.find("After"));
  // The null entry sits between 'Before' and 'After', hence clips[1] in the message. Exactly one
  // line means it is reported once and the good entries log nothing.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("list.json: line 4, column 3: field 'clips[1]': expected a clip (an "
                          "object), got null"),
            std::string::npos)
      << lines[0];
}

// A folder that does not exist counts as an empty one when the library is built; only asking for a
// clip by name fails.
TEST(ClipLibrary, MissingFolderHoldsNothing) {
  ClipLibrary lib(kData / "no-such-folder");
  EXPECT_TRUE(lib.names().empty());
  EXPECT_THROW(lib.get("A"), AnimDataError);
}

}  // namespace
}  // namespace ft

// Rate, decline, share and more-games buttons: the stored counters over press sequences,
// the store addresses opened, and the share request driven through the bridge.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/world.h"
#include "harness/runtime.h"
#include "platform/platform.h"
#include "shell/progress_keys.h"
#include "shell/rate_us_share.h"

namespace ft {
namespace {

// The component's registration function goes in with the options, so the runtime has it before the
// fixture adds RateUS_Share to an object and calls it by its type name.
RuntimeOptions options() {
  RuntimeOptions o;
  o.assets = FT_SOURCE_ASSETS;
  o.registerTypes = registerRateUsShare;
  return o;
}

// GoogleTest builds a new fixture for each test, so counters, opened addresses and bridge calls
// start afresh there but build up over the presses within one test.
class RateShareTest : public ::testing::Test {
 protected:
  // The body needs rt_ to be complete, since it goes straight to the world. The settings are short
  // so that expected addresses can be written out in full, and the space in "Maker Co" makes the
  // encoding visible as Maker%20Co.
  RateShareTest() : rt_(options()) {
    Settings s = Settings::builtInDefaults();
    s.set("app.productName", std::string("P"));
    s.set("app.packageId", std::string("a.b.c"));
    s.set("app.companyName", std::string("Maker Co"));
    s.set("store.host", std::string("store.test"));
    platform().setSettings(std::move(s));
    GameObject& o = rt_.world().createObject("Buttons");
    o.addComponent<RateUS_Share>();
  }
  Platform& platform() { return *Platform::current(); }
  // ASSERT_TRUE leaves only this helper when it fails. The test is marked as failed, but the lines
  // after press() still run.
  void press(const std::string& op) { ASSERT_TRUE(rt_.call("Buttons", "RateUS_Share", op)); }
  int pref(const char* k) { return rt_.world().prefs().getInt(k); }

  Runtime rt_;
};

// Holding the three counters in one value lets a single comparison check that a press changed the
// right one and left the others alone.
struct Counters {
  int yes, no, done;
  bool operator==(const Counters&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Counters.
void PrintTo(const Counters& c, std::ostream* os) {
  *os << "{yes " << c.yes << ", no " << c.no << ", RATE_CLICK " << c.done << "}";
}

TEST_F(RateShareTest, CountersOverPressSequences) {
  struct Step {
    const char* op;
    Counters after;
  };
  const char* kYes = "User_RateUS_Click";
  const char* kNo = "User_RateUS_Click_NO_Button";
  const std::vector<std::vector<Step>> sequences = {
      // Two rate presses finish the prompt.
      {{kYes, {1, 0, 0}}, {kYes, {0, 0, 1}}},
      // Five declines finish it; the fifth starts the decline count again.
      {{kNo, {0, 1, 0}}, {kNo, {0, 2, 0}}, {kNo, {0, 3, 0}}, {kNo, {0, 4, 0}}, {kNo, {0, 0, 1}}},
      // Rate and decline presses do not add up.
      {{kYes, {1, 0, 0}}, {kNo, {1, 1, 0}}, {kNo, {1, 2, 0}}, {kNo, {1, 3, 0}}, {kNo, {1, 4, 0}}},
      // A finished prompt stays finished.
      {{kYes, {1, 0, 0}}, {kYes, {0, 0, 1}}, {kYes, {1, 0, 1}}, {kNo, {1, 1, 1}}},
  };
  for (size_t i = 0; i < sequences.size(); ++i) {
    // All sequences share one store. Without this reset the third one would leave {1, 4, 0}, and
    // the first rate press of the fourth would already finish the prompt.
    for (const char* k : {keys::RATE_CLICK_YES, keys::RATE_CLICK_NO, keys::RATE_CLICK})
      rt_.world().prefs().setInt(k, 0);
    int step = 0;
    for (const Step& s : sequences[i]) {
      press(s.op);
      // The extra parentheses keep the commas inside the braces from being read as separators
      // between macro arguments.
      EXPECT_EQ(
          (Counters{pref(keys::RATE_CLICK_YES), pref(keys::RATE_CLICK_NO), pref(keys::RATE_CLICK)}),
          s.after)
          << "sequence " << i << ", press " << ++step << " (" << s.op << ")";
    }
  }
}

// A damaged store may hold any value; a press counts a negative one as 0 and never
// writes a negative value back.
TEST_F(RateShareTest, DamagedCountersCountFromZero) {
  // The key is the counter that the operation advances; the other two are 0 before the press.
  struct Case {
    const char* op;
    const char* key;
    int stored;
    int after;
    int done;  // RATE_CLICK after the press
  };
  const char* kYes = "User_RateUS_Click";
  const char* kNo = "User_RateUS_Click_NO_Button";
  // The row with -1 tells clamping before the increment from clamping after it: the first gives 1,
  // the second 0. INT_MAX has to count as past the limit, ending at 0 with RATE_CLICK 1, and not
  // wrap round to a negative number.
  const Case cases[] = {
      {kYes, keys::RATE_CLICK_YES, -2, 1, 0},      {kYes, keys::RATE_CLICK_YES, -1, 1, 0},
      {kYes, keys::RATE_CLICK_YES, INT_MIN, 1, 0}, {kYes, keys::RATE_CLICK_YES, INT_MAX, 0, 1},
      {kNo, keys::RATE_CLICK_NO, -2, 1, 0},        {kNo, keys::RATE_CLICK_NO, INT_MIN, 1, 0},
      {kNo, keys::RATE_CLICK_NO, INT_MAX, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << " = " << c.stored);
    for (const char* k : {keys::RATE_CLICK_YES, keys::RATE_CLICK_NO, keys::RATE_CLICK})
      rt_.world().prefs().setInt(k, 0);
    // This must follow the reset, which would otherwise overwrite the damaged value with 0.
    rt_.world().prefs().setInt(c.key, c.stored);
    press(c.op);
    EXPECT_EQ(pref(c.key), c.after);
    EXPECT_EQ(pref(keys::RATE_CLICK), c.done);
  }
}

// Three presses give two addresses: the decline opens nothing, and the first rate press opens the
// page although the prompt is not finished yet. Comparing the whole list also fixes the order.
TEST_F(RateShareTest, RateOpensTheProductPageAndMoreGamesTheDeveloperPage) {
  press("User_RateUS_Click");
  press("User_RateUS_Click_NO_Button");
  press("User_MoreGame_Click");
  EXPECT_EQ(platform().openedUrls(),
            (std::vector<std::string>{"https://store.test/store/apps/details?id=a.b.c",
                                      "https://store.test/store/apps/developer?id=Maker%20Co"}));
}

// Left as they are, "&c=1" would become a parameter of its own and "#x" a fragment. The settings
// are replaced after the component was created, so the test also needs them to be read at the
// press.
TEST_F(RateShareTest, IdentifiersCannotChangeTheAddressTheyAreAppendedTo) {
  Settings s = platform().settings();
  s.set("app.packageId", std::string("a.b&c=1#x"));
  s.set("app.companyName", std::string("A&B?id=other"));
  platform().setSettings(std::move(s));
  press("User_RateUS_Click");
  press("User_MoreGame_Click");
  EXPECT_EQ(
      platform().openedUrls(),
      (std::vector<std::string>{"https://store.test/store/apps/details?id=a.b%26c%3D1%23x",
                                "https://store.test/store/apps/developer?id=A%26B%3Fid%3Dother"}));
}

TEST_F(RateShareTest, ShareDrivesTheBridgeInOrderAndSendsTheDownloadText) {
  const std::string text = "Download P from https://store.test/store/apps/details?id=a.b.c&hl=en";
  for (const char* op : {"User_Share_TextURL", "shareApp"}) {
    // Both records outlast a press. Without clearing them, the second operation would be checked
    // against the calls and the copied text of the first.
    platform().java().clearCalls();
    platform().clipboard().setText("");
    press(op);
    const std::vector<std::string> t = platform().java().transcript();
    // The size has to be fatal here, because the loop and the checks below use fixed indexes up to
    // 9.
    ASSERT_EQ(t.size(), 10u) << op;
    // Class, new intent, action, type, extra, then the activity: ids vary, names do not.
    const std::vector<std::string> starts = {
        "getClass(\"android.content.Intent\")",
        "newObject(",
        "getStatic(",
        "call(",
        "call(",
        "getStatic(",
        "call(",
        "getClass(\"" + std::string(JavaBridge::kActivityHostClass) + "\")",
        "getStatic(",
        "call(",
    };
    // rfind with position 0 can match only at the very start, so this is a prefix test that
    // ignores the varying rest of the line.
    for (size_t i = 0; i < t.size(); ++i)
      EXPECT_EQ(t[i].rfind(starts[i], 0), 0u) << op << ": " << t[i];
    const auto& calls = platform().java().calls();
    EXPECT_EQ(calls[2].name, "ACTION_SEND");
    EXPECT_EQ(calls[3].name, "setAction");
    EXPECT_EQ(calls[4].name, "setType");
    EXPECT_EQ(calls[5].name, "EXTRA_TEXT");
    EXPECT_EQ(calls[6].name, "putExtra");
    EXPECT_EQ(calls[8].name, "currentActivity");
    EXPECT_EQ(calls[9].name, "startActivity");
    ASSERT_EQ(calls[9].args.size(), 1u);
    const JavaIntent* in = platform().java().intent(asRef(calls[9].args[0]));
    ASSERT_NE(in, nullptr) << op << ": the intent itself is started, not a chooser";
    EXPECT_EQ(in->action, JavaBridge::ACTION_SEND);
    EXPECT_EQ(in->type, "text/plain");
    EXPECT_EQ(in->stringExtra(JavaBridge::EXTRA_TEXT), text);
    // The desktop meaning of the share activity.
    EXPECT_EQ(platform().clipboard().text(), text) << op;
  }
  // The check is for a missing key, not a zero value: sharing must not write this counter at all.
  EXPECT_FALSE(rt_.world().prefs().hasKey(keys::RATE_CLICK));
}

TEST(RateShareText, JoinsWithoutSeparators) {
  EXPECT_EQ(RateUS_Share::shareText("P", "https://h/store/apps/details?id=", "a.b.c"),
            "Download P from https://h/store/apps/details?id=a.b.c&hl=en");
}

}  // namespace
}  // namespace ft

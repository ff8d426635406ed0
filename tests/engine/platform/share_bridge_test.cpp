// The share request as the game sends it, through the bridge, and its desktop meaning.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace ft {
namespace {

using test::PlatformWorld;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The defaults make up a complete plain-text send. A case names just the field it changes in a
// designated initializer, so the remaining steps stay as they are.
struct ShareVariant {
  std::string intentClass = JavaBridge::kIntentClass;
  std::string actionField = "ACTION_SEND";
  std::string extraField = "EXTRA_TEXT";
  bool chooser = false;
};

// The steps of the game's share request, parameterised so a case can break one of them.
void share(JavaBridge& j, const std::string& text, const ShareVariant& v = {}) {
  // No result is checked in this sequence. A failed lookup passes its empty handle or value on to
  // the later calls, which must cope with it without throwing.
  JavaRef intentClass = j.getClass(v.intentClass);
  JavaRef intent = j.newObject(intentClass);
  j.call(intent, "setAction", j.getStatic(intentClass, v.actionField));
  j.call(intent, "setType", "text/plain");
  // An empty name leaves out the putExtra step altogether; it does not look up a field with an
  // empty name.
  if (!v.extraField.empty())
    j.call(intent, "putExtra", j.getStatic(intentClass, v.extraField), text);
  JavaValue toStart = intent;
  // The chooser is made by calling the class handle, as for a static Java method, and its result
  // takes the intent's place in startActivity.
  if (v.chooser) toStart = j.call(intentClass, "createChooser", intent, "Share via");
  JavaValue activity = j.getStatic(j.getClass(JavaBridge::kActivityHostClass), "currentActivity");
  j.call(activity, "startActivity", toStart);
}

// Handles are numbered as objects are first handed out: #1 the intent class, #2 the intent, #3 the
// activity class, #4 the activity. The setters answer with #2 again and take no new number, so an
// extra object created earlier would shift the later ones.
TEST(ShareBridge, RecordsTheShareRequestInOrderAndCopiesTheText) {
  PlatformWorld w;
  const AppInfo& app = w.platform->appInfo();
  // The text is put together from the app info, while the expected transcript spells it out. A
  // change of product name, store address or package id therefore shows up below even though the
  // clipboard check still passes.
  std::string text = "Download " + app.productName + " from " + app.productPageAddress() +
                     app.packageId + "&hl=en";
  share(w.platform->java(), text);

  EXPECT_THAT(
      w.platform->java().transcript(),
      ElementsAre(
          "getClass(\"android.content.Intent\") -> #1", "newObject(#1) -> #2",
          "getStatic(#1, \"ACTION_SEND\") -> \"android.intent.action.SEND\"",
          "call(#2, \"setAction\", \"android.intent.action.SEND\") -> #2",
          "call(#2, \"setType\", \"text/plain\") -> #2",
          "getStatic(#1, \"EXTRA_TEXT\") -> \"android.intent.extra.TEXT\"",
          "call(#2, \"putExtra\", \"android.intent.extra.TEXT\", \"Download Four Trials from "
          "https://store.example.com/store/apps/details?id=com.example.fourtrials&hl=en\") -> #2",
          "getClass(\"org.fourtrials.engine.GameActivity\") -> #3",
          "getStatic(#3, \"currentActivity\") -> #4", "call(#4, \"startActivity\", #2)"));
  // This is the intent printed as #2 in the transcript, looked up by its number.
  const JavaIntent* in = w.platform->java().intent(JavaRef{2});
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->action, JavaBridge::ACTION_SEND);
  EXPECT_EQ(in->type, "text/plain");

  EXPECT_EQ(w.platform->clipboard().text(), text);
  ASSERT_NE(w.platform->notices().current(), nullptr);
  EXPECT_EQ(w.platform->notices().current()->text, Platform::kShareNotice);
  EXPECT_THAT(w.lines, ElementsAre("notice: Link copied to the clipboard"));
}

TEST(ShareBridge, OnlyASendIntentWithTextReachesTheClipboard) {
  struct Case {
    const char* name;
    ShareVariant v;
    bool copies;
    const char* logLine;  // a line the run must write
  } cases[] = {
      {"chooser around the intent",
       {.chooser = true},
       true,
       "notice: Link copied to the clipboard"},
      {"subject only",
       {.extraField = "EXTRA_SUBJECT"},
       true,
       "notice: Link copied to the clipboard"},
      {"no text",
       {.extraField = ""},
       false,
       "share: nothing to do here for intent android.intent.action.SEND"},
      {"view intent",
       {.actionField = "ACTION_VIEW"},
       false,
       "share: nothing to do here for intent android.intent.action.VIEW"},
      {"unknown field",
       {.actionField = "ACTION_SENDTO"},
       false,
       "java bridge: no static field ACTION_SENDTO in android.content.Intent"},
      {"unknown class",
       {.intentClass = "android.content.Intnet"},
       false,
       "java bridge: no class android.content.Intnet"},
  };
  // A new world for every case keeps a notice, log line or clipboard text of one case from
  // satisfying the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlatformWorld w;
    // The marker tells an untouched clipboard from one that was cleared or overwritten. Setting it
    // directly posts no notice, since the failing cases expect a count of 0.
    w.platform->clipboard().setText("before");
    EXPECT_NO_THROW(share(w.platform->java(), "Download X", c.v));
    EXPECT_EQ(w.platform->clipboard().text(), c.copies ? "Download X" : "before");
    EXPECT_EQ(w.platform->notices().size(), c.copies ? 1u : 0u);
    EXPECT_TRUE(w.logged(c.logLine)) << testing::PrintToString(w.lines);
  }
}

TEST(ShareBridge, BadHandlesAndArgumentsAreRecordedAndGiveNothing) {
  PlatformWorld w;
  JavaBridge& j = w.platform->java();
  JavaRef cls = j.getClass(JavaBridge::kIntentClass);
  JavaRef intent = j.newObject(cls);
  EXPECT_EQ(j.call(JavaRef{99}, "setType", "text/plain"), JavaValue{});
  EXPECT_EQ(j.call(intent, "setType", 5), JavaValue{});
  EXPECT_EQ(j.call(intent, "putExtra", "only-a-name"), JavaValue{});
  EXPECT_EQ(j.newObject(intent), JavaRef{});  // not a class
  EXPECT_EQ(j.getStatic(intent, "EXTRA_TEXT"), JavaValue{});
  // The refused calls above used up no handle numbers: after #1 and #2 come the activity class as
  // #3 and the activity as #4, the number in the last expected message.
  JavaValue activity = j.getStatic(j.getClass(JavaBridge::kActivityHostClass), "currentActivity");
  j.call(activity, "startActivity", "not an intent");
  j.call(activity, "finish");
  // Refused calls count too: two to set up, five bad ones, two to reach the activity and two on it
  // make 11.
  EXPECT_EQ(j.calls().size(), 11u);
  EXPECT_EQ(j.calls()[2].describe(), "call(#99, \"setType\", \"text/plain\")");
  EXPECT_EQ(w.platform->clipboard().text(), "");
  EXPECT_THAT(
      w.lines,
      ElementsAre(HasSubstr("which is no object"), "java bridge: setType takes one string",
                  HasSubstr("putExtra takes"), HasSubstr("which is not a class"),
                  HasSubstr("which is not a class"), "java bridge: startActivity takes one intent",
                  "java bridge: no method finish on #4"));
}

TEST(ShareBridge, ThePutExtraResultIsTheIntentAndReadsBack) {
  // A bridge without a platform is enough here, because building and reading an intent needs no
  // clipboard or notices.
  JavaBridge j;
  JavaRef cls = j.getClass(JavaBridge::kIntentClass);
  // The action goes in as a constructor argument, so getAction below must find it without any
  // setAction call.
  JavaRef intent = j.newObject(cls, {JavaBridge::ACTION_SEND});
  EXPECT_EQ(j.call(intent, "putExtra", JavaBridge::EXTRA_TEXT, "hi"), JavaValue{intent});
  EXPECT_EQ(j.call(intent, "getStringExtra", JavaBridge::EXTRA_TEXT), JavaValue{"hi"});
  EXPECT_EQ(j.call(intent, "getAction"), JavaValue{JavaBridge::ACTION_SEND});
}

}  // namespace
}  // namespace ft

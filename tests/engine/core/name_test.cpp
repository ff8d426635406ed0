// Shared names and short name lists: equal texts share one copy, and a list keeps its
// names through copies, moves and changes whatever its length.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/name.h"

namespace ft {
namespace {

using Names = std::vector<std::string>;

TEST(Names, EqualTextsShareOneCopyAndCompareAsText) {
  std::string built = std::string("Runner") + "Green";
  Name a = "RunnerGreen", b = built, c = "RunnerRed";
  EXPECT_EQ(a.id(), b.id());
  EXPECT_NE(a.id(), c.id());
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  EXPECT_TRUE(a == "RunnerGreen");
  EXPECT_TRUE(a == built);
  EXPECT_TRUE(a != "Runner");
  EXPECT_TRUE(Name().empty());
  EXPECT_EQ(Name(), Name(""));
  const std::string& s = a;
  EXPECT_EQ(s, "RunnerGreen");
}

TEST(Names, AListKeepsItsNamesThroughCopiesMovesAndChanges) {
  // Lengths 0 and 1 are held in place, longer ones apart: every pairing of the two is
  // copied and moved both ways (the sanitizer build checks the memory).
  const std::vector<Names> lists = {{}, {"Skin"}, {"Skin", "GuardPink"}, {"A", "B", "C", "D"}};
  for (const Names& from : lists)
    for (const Names& to : lists) {
      SCOPED_TRACE(std::to_string(from.size()) + " over " + std::to_string(to.size()));
      NameList src = from, dst = to;
      dst = src;
      EXPECT_EQ(dst, from);
      EXPECT_EQ(src, from);
      NameList moved = to;
      moved = std::move(src);
      EXPECT_EQ(moved, from);
      NameList built(moved);
      EXPECT_EQ(built, from);
      NameList taken(std::move(built));
      EXPECT_EQ(taken, from);
      EXPECT_EQ(static_cast<Names>(taken), from);
      if (!from.empty()) {
        taken.set(from.size() - 1, "Red");
        Names want = from;
        want.back() = "Red";
        EXPECT_EQ(taken, want);
        EXPECT_EQ(moved, from);  // the copy it came from is untouched
      }
    }
}

TEST(Names, ListsCompareByTextAndLength) {
  EXPECT_EQ(NameList({"Skin", "Red"}), (NameList{"Skin", "Red"}));
  EXPECT_FALSE(NameList({"Skin", "Red"}) == (NameList{"Skin"}));
  EXPECT_FALSE(NameList({"Skin", "Red"}) == (NameList{"Red", "Skin"}));
  EXPECT_FALSE(NameList({"Skin"}) == (Names{"Skin", "Red"}));
  EXPECT_TRUE(NameList() == Names{});
}

}  // namespace
}  // namespace ft

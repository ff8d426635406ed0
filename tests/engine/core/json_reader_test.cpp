// The shared JSON reader: what it accepts, what it refuses and where it says the fault is.
#include "core/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace ft {
namespace {

using json = nlohmann::json;

// Parses texts with JsonDoc and checks the values read, the parts of each error and the position
// kept for each value, then moves on to the checks made through JsonAt and to jsonColor. A refused
// text or field arrives as a JsonError, so those tests catch it and compare its fault, place or
// message. jsonColor works differently: it returns false and fills in a reason.
TEST(JsonReader, ReadsValuesAsTheStandardSaysWithComments) {
  // The raw string keeps its backslashes, so it is the reader under test that decodes the escapes,
  // not the C++ compiler.
  JsonDoc doc(R"(// a note
  {"i": -12, "u": 18446744073709551615, "big": 184467440737095516150, "tiny": 1e-400,
   "f": 2.5e1, "s": "a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00", "utf8": "é😀", /* inline */
   "t": true, "n": null, "a": [], "o": {}})",
              "t.json");
  const json& r = doc.root();
  EXPECT_EQ(r["i"].get<int64_t>(), -12);
  // The largest unsigned 64-bit value, which a signed integer or a double could not hold exactly.
  EXPECT_EQ(r["u"].get<uint64_t>(), 18446744073709551615ull);
  EXPECT_TRUE(r["big"].is_number_float());  // too long for 64 bits: a double
  EXPECT_DOUBLE_EQ(r["big"].get<double>(), 1.8446744073709552e20);
  // Too small for a double, and accepted as zero; 1e400, too large, is refused in the next test.
  EXPECT_EQ(r["tiny"].get<double>(), 0.0);
  EXPECT_DOUBLE_EQ(r["f"].get<double>(), 25);
  // The surrogate pair becomes one character of four UTF-8 bytes, not two characters of three.
  EXPECT_EQ(r["s"].get<std::string>(), "a\"\\/\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80");
  EXPECT_EQ(r["utf8"].get<std::string>(), "\xc3\xa9\xf0\x9f\x98\x80");
  EXPECT_TRUE(r["t"].get<bool>());
  EXPECT_TRUE(r["n"].is_null());
  EXPECT_TRUE(r["a"].is_array() && r["a"].empty());
  EXPECT_TRUE(r["o"].is_object() && r["o"].empty());
}

TEST(JsonReader, RefusalsSayWhatAndWhere) {
  struct Case {
    const char* label;
    std::string text;
    JsonFault fault;
    int line, column;
    const char* field;
    const char* says;
  };
  std::string deepPath;  // the 65th array is element 0 of 64 arrays
  for (int i = 0; i < 64; ++i) deepPath += "[0]";
  // Lines and columns count from 1. The column is either the spot where reading stopped or the
  // start of the faulty token: a bad escape is placed at the q in column 10, an unclosed string at
  // its opening quote, a number out of range at its minus sign. In [01] the 0 is already a whole
  // number, so the 1 in column 3 is refused for want of a comma.
  const Case cases[] = {
      {"empty", "  // nothing\n", JsonFault::Syntax, 2, 1, "", "holds no JSON value"},
      {"trailing comma", "{\"a\": 1,}", JsonFault::Syntax, 1, 9, "", "expected a key"},
      {"missing comma", "[1\n 2]", JsonFault::Syntax, 2, 2, "", "expected ',' or ']'"},
      {"unclosed string", "{\"a\": [\"xy", JsonFault::Syntax, 1, 8, "a[0]",
       "a string is not closed"},
      {"newline in string", "{\"a\": \"x\ny\"}", JsonFault::Syntax, 1, 9, "a",
       "not closed on its line"},
      {"control character", "{\"a\": \"x\ty\"}", JsonFault::Syntax, 1, 9, "a", "control character"},
      {"bad escape", R"({"a": "x\qy"})", JsonFault::Syntax, 1, 10, "a", "unknown escape"},
      {"lone surrogate", R"({"a": "\udc00"})", JsonFault::Syntax, 1, 14, "a", "alone"},
      {"overlong utf-8", "{\"a\": \"\xc0\xaf\"}", JsonFault::Syntax, 1, 8, "a", "UTF-8"},
      {"cut utf-8", "{\"a\": \"\xe2\x82\"}", JsonFault::Syntax, 1, 8, "a", "UTF-8"},
      {"bad word", "{\"a\": tru}", JsonFault::Syntax, 1, 7, "a", "got 'tru'"},
      {"leading zero", "[01]", JsonFault::Syntax, 1, 3, "", "expected ',' or ']'"},
      {"bare minus", "[-]", JsonFault::Syntax, 1, 3, "[0]", "followed by digits"},
      {"unclosed comment", "{} /* x", JsonFault::Syntax, 1, 4, "", "comment is not closed"},
      {"text after", "{} {}", JsonFault::Syntax, 1, 4, "", "after the end"},
      {"huge number", "{\"a\": {\"b\": [0, -1e400]}}", JsonFault::NumberRange, 1, 17, "a.b[1]",
       "the number -1e400 is out of range"},
      {"key twice", "{\"a\": {\"b\": 1,\n \"b\": 2}}", JsonFault::DuplicateKey, 2, 2, "a.b",
       "the key 'b' is written twice"},
      {"too deep", std::string(65, '[') + std::string(65, ']'), JsonFault::TooDeep, 1, 65,
       deepPath.c_str(), "deeper than 64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      JsonDoc doc(c.text, "f.json");
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
      EXPECT_EQ(e.fault(), c.fault) << e.what();
      EXPECT_EQ(e.place().line, c.line) << e.what();
      EXPECT_EQ(e.place().column, c.column) << e.what();
      EXPECT_EQ(e.place().field, c.field) << e.what();
      EXPECT_NE(e.detail().find(c.says), std::string::npos) << e.what();
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      EXPECT_EQ(std::string(e.what()).rfind("f.json: line ", 0), 0u) << e.what();
    }
  }
}

// Elements move while their array grows: positions must follow them.
TEST(JsonReader, KnowsWhereEveryValueStarts) {
  std::string text = "{\"list\": [\n";
  for (int i = 0; i < 100; ++i) text += "  {\"v\": [" + std::to_string(i) + "]},\n";
  text += "  7\n]}";
  JsonDoc doc(text, "p.json");
  const json& list = doc.root()["list"];
  EXPECT_EQ(doc.where(doc.root()), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(doc.where(list), (std::pair<int, int>{1, 10}));
  EXPECT_EQ(doc.where(list[0]), (std::pair<int, int>{2, 3}));
  EXPECT_EQ(doc.where(list[99]["v"][0]), (std::pair<int, int>{101, 10}));
  EXPECT_EQ(doc.where(list[100]), (std::pair<int, int>{102, 3}));
  // A value that is not part of the document has the place 0, 0, which cannot be mistaken for a
  // real one.
  json other = 1;
  EXPECT_EQ(doc.where(other), (std::pair<int, int>{0, 0}));
}

TEST(JsonReader, ChecksNameTheItemTheFieldAndThePlace) {
  JsonDoc doc(R"({"items": [{"name": "A", "tint": [1, 2, 0], "pos": [0, "up", 0]}]})", "c.json");
  // From here on messages name the item, and the field path starts afresh at it: 'tint', not
  // 'items[0].tint'.
  JsonAt item = JsonAt(doc).at("items").at(0).item("thing", "A");
  const json& a = doc.root()["items"][0];
  // Returns the message, or "accepted" when nothing was thrown, so a check that lets bad data
  // through fails the comparison.
  auto failure = [](auto&& read) {
    try {
      read();
    } catch (const JsonError& e) {
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  // A bad channel is placed at the start of the whole array, column 34, and only the text says
  // which channel it is.
  EXPECT_EQ(
      failure([&] { item.at("tint").color(a["tint"]); }),
      "c.json: line 1, column 34: thing 'A': field 'tint': channel 1 is 2; channels are 0..1");
  // Here the place is the element itself: "up" starts in column 56, inside the array that opens in
  // column 52.
  EXPECT_EQ(
      failure([&] { item.at("pos").vec3(a["pos"]); }),
      "c.json: line 1, column 56: thing 'A': field 'pos[1]': expected a number, got a string");
  // An absent key has no position, so the enclosing object's is given.
  EXPECT_EQ(failure([&] { item.need(a, "size"); }),
            "c.json: line 1, column 12: thing 'A': missing 'size'");
  EXPECT_EQ(failure([&] {
              // Column 52 is where the value of 'pos' starts, not its key, which is in column 45.
              item.onlyKeys(a, {"name", "tint"});
            }),
            "c.json: line 1, column 52: thing 'A': unknown key 'pos' (expected name, tint)");
}

// Three channels or six hex digits leave alpha at 1. Each pair of hex digits is divided by 255, so
// the 80 in #FF8000 reads as 128 / 255.
TEST(JsonReader, ColoursInEitherForm) {
  struct Case {
    json v;
    bool ok;
    Color c;
  } cases[] = {
      {json::parse(R"([0.5, 0, 1])"), true, {0.5f, 0, 1, 1}},
      {json::parse(R"([0, 0, 0, 0.25])"), true, {0, 0, 0, 0.25f}},
      {json::parse(R"("#FF8000")"), true, {1, 128 / 255.0f, 0, 1}},
      {json::parse(R"("#00000080")"), true, {0, 0, 0, 128 / 255.0f}},
      {json::parse(R"("#ff800")"), false, {}},
      {json::parse(R"("#gg0000")"), false, {}},
      {json::parse(R"([1, 1])"), false, {}},
      {json::parse(R"([1, -0.1, 1])"), false, {}},
      {json::parse(R"([1, 1, 1, 1, 1])"), false, {}},
      {json::parse(R"(7)"), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v.dump());
    Color got;
    std::string why;
    EXPECT_EQ(jsonColor(c.v, got, &why), c.ok) << why;
    if (c.ok) {
      EXPECT_EQ(got, c.c);
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
}

}  // namespace
}  // namespace ft

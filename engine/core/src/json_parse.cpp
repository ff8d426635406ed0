// The parser behind JsonDoc: JSON with comments into nlohmann::json, remembering where each
// value starts, refusing what the readers must not see, and keeping secrets out of errors.
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/json_reader.h"

namespace ft {

namespace {

using json = nlohmann::json;
using Pos = std::pair<int, int>;

// strtod in the "C" locale, whatever the process locale says about the decimal point.
double parseDouble(const std::string& s) {
  // The locale is made once, on the first call, and kept. The argument is a std::string because
  // strtod_l reads up to a terminating zero, which a slice of the input need not have.
  static locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  return strtod_l(s.c_str(), nullptr, c);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// U+20AC, for example, takes three bytes: 0xE0|0x02, 0x80|0x02, 0x80|0x2C, giving E2 82 AC.
// Nothing is checked here, so the caller must rule out lone surrogates first, as escape() does.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// One character of the input for a message: itself when printable ASCII, else its code.
std::string shown(char c) {
  // The cast keeps the table index from going negative where char is signed. Byte 0xEF is shown as
  // "byte 0xef", so a message never carries part of a UTF-8 sequence.
  auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7f) return std::string("'") + c + "'";
  static const char* hex = "0123456789abcdef";
  return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
}

// Recursive descent in one pass: value() picks a reader by the first character, and object() and
// array() call back into it. A reader starts with p_ on its first character and leaves it just
// past its last. Errors throw without unwinding path_, so a parser that has thrown must not be
// used again. The text, file name, options and position map are only referred to and must outlive
// it.
class Parser {
 public:
  Parser(std::string_view text, const std::string& file, const JsonOptions& o,
         std::unordered_map<const json*, Pos>& pos)
      : t_(text), file_(file), o_(o), pos_(pos) {}

  Pos run(json& root) {
    skipSpace();
    // value() would also notice the end of the text, but testing here gives an empty or
    // comment-only file its own message.
    if (p_ >= t_.size()) fail(JsonFault::Syntax, "the file holds no JSON value");
    Pos at = value(root, 0);
    skipSpace();
    if (p_ < t_.size()) fail(JsonFault::Syntax, "more text after the end of the JSON value");
    return at;
  }

 private:
  // Columns count bytes, not characters, and start at 1: p_ 10 on a line starting at offset 4 is
  // column 7.
  Pos here() const { return {line_, static_cast<int>(p_ - lineStart_) + 1}; }

  [[noreturn]] void fail(JsonFault f, const std::string& detail) const {
    failAt(here(), f, detail);
  }

  // The field named is path_ as it stands, so whether a caller fails before or after a push or pop
  // decides which field the error blames.
  [[noreturn]] void failAt(Pos at, JsonFault f, const std::string& detail) const {
    JsonPlace place;
    place.file = file_;
    place.line = at.first;
    place.column = at.second;
    place.field = pathText();
    std::vector<std::string> keys;
    for (const Seg& s : path_)
      if (!s.index) keys.push_back(s.key);
    throw JsonError(f, std::move(place),
                    f == JsonFault::Syntax ? "not valid JSON: " + detail : detail, std::move(keys));
  }

  std::string pathText() const {
    std::string s;
    for (const Seg& seg : path_) {
      if (seg.index) {
        s += "[" + std::to_string(seg.i) + "]";
      } else {
        if (!s.empty()) s += '.';
        s += seg.key;
      }
    }
    return s;
  }

  // Leaves indexes out: where pathText() gives "a[3].b" this gives "a.b", so isSecret gets the
  // same name for a key in each element of an array.
  std::string keyPath() const {
    std::string s;
    for (const Seg& seg : path_)
      if (!seg.index) s += (s.empty() ? "" : ".") + seg.key;
    return s;
  }

  bool secret() const { return secretFrom_ >= 0; }

  void pushKey(std::string key) {
    path_.push_back(Seg{false, std::move(key), 0});
    // Everything below a secret key is secret too, so isSecret is not asked again until pop()
    // removes that key.
    if (secretFrom_ < 0 && o_.isSecret && o_.isSecret(keyPath()))
      secretFrom_ = static_cast<int>(path_.size()) - 1;
  }
  void pushIndex(size_t i) { path_.push_back(Seg{true, {}, i}); }
  void pop() {
    path_.pop_back();
    // With the secret key at index 1, popping a child leaves two segments and keeps the mark;
    // popping the key itself leaves one, and 1 >= 1 clears it.
    if (secretFrom_ >= static_cast<int>(path_.size())) secretFrom_ = -1;
  }

  // Call this while p_ is still on the '\n'. After the increment, lineStart_ would be one too far
  // and the columns of the next line one too small.
  void newline() {
    ++line_;
    lineStart_ = p_ + 1;
  }

  void skipSpace() {
    while (p_ < t_.size()) {
      char c = t_[p_];
      if (c == '\n') {
        newline();
        ++p_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++p_;
      } else if (c == '/' && p_ + 1 < t_.size() && t_[p_ + 1] == '/') {
        while (p_ < t_.size() && t_[p_] != '\n' && t_[p_] != '\r') ++p_;
      } else if (c == '/' && p_ + 1 < t_.size() && t_[p_ + 1] == '*') {
        Pos start = here();
        p_ += 2;
        while (p_ + 1 < t_.size() && !(t_[p_] == '*' && t_[p_ + 1] == '/')) {
          if (t_[p_] == '\n') newline();
          ++p_;
        }
        if (p_ + 1 >= t_.size()) failAt(start, JsonFault::Syntax, "a /* comment is not closed");
        p_ += 2;
      } else {
        return;
      }
    }
  }

  // depth is the number of containers already open around this value. The start position is
  // returned rather than recorded, because only the caller knows when the address of out is final.
  Pos value(json& out, int depth) {
    skipSpace();
    Pos at = here();
    if (p_ >= t_.size()) fail(JsonFault::Syntax, "the file ends where a value should be");
    char c = t_[p_];
    if (c == '{') {
      object(out, depth + 1, at);
    } else if (c == '[') {
      array(out, depth + 1, at);
    } else if (c == '"') {
      out = string();
    } else if (c == '-' || isDigit(c)) {
      number(out);
    } else if (c == 't' || c == 'f' || c == 'n') {
      literal(out);
    } else {
      fail(JsonFault::Syntax, secret() ? "expected a value" : "expected a value, got " + shown(c));
    }
    return at;
  }

  // The outermost container has depth 1, so a maxDepth of 2 accepts [[1]] and refuses [[[1]]] at
  // its third bracket. This also bounds the recursion.
  void enter(int depth, Pos at) const {
    if (depth > o_.maxDepth)
      failAt(at, JsonFault::TooDeep,
             "JSON nested deeper than " + std::to_string(o_.maxDepth) + " levels");
  }

  void object(json& out, int depth, Pos at) {
    enter(depth, at);
    out = json::object();
    ++p_;
    skipSpace();
    if (p_ < t_.size() && t_[p_] == '}') {
      ++p_;
      return;
    }
    for (;;) {
      skipSpace();
      if (p_ >= t_.size()) fail(JsonFault::Syntax, "the file ends inside an object");
      if (t_[p_] != '"') fail(JsonFault::Syntax, "expected a key in double quotes");
      Pos keyAt = here();
      std::string key = string();
      // Pushed before the duplicate test so that the error names this key, and before value() so
      // that the secret mark is set when the value is read. The test itself must come before
      // out[key], which creates the entry.
      pushKey(key);
      if (out.contains(key))
        failAt(keyAt, JsonFault::DuplicateKey, "the key '" + key + "' is written twice");
      skipSpace();
      if (p_ >= t_.size() || t_[p_] != ':') fail(JsonFault::Syntax, "expected ':' after the key");
      ++p_;
      json& slot = out[key];  // map nodes stay put, so the address can be remembered now
      pos_[&slot] = value(slot, depth);
      pop();
      skipSpace();
      if (p_ >= t_.size()) fail(JsonFault::Syntax, "the file ends inside an object");
      // After a comma the loop insists on another key, so {"a":1,} fails at the brace. In array()
      // a trailing comma fails in value(), which does not accept ']'.
      if (t_[p_] == ',') {
        ++p_;
      } else if (t_[p_] == '}') {
        ++p_;
        return;
      } else {
        fail(JsonFault::Syntax, "expected ',' or '}'");
      }
    }
  }

  void array(json& out, int depth, Pos at) {
    enter(depth, at);
    out = json::array();
    auto& items = out.get_ref<json::array_t&>();
    std::vector<Pos> where;
    ++p_;
    skipSpace();
    if (p_ < t_.size() && t_[p_] == ']') {
      ++p_;
      return;
    }
    for (;;) {
      pushIndex(items.size());
      // Growing may move earlier elements, but values nested inside them stay where they are,
      // since moving a json hands over its heap storage. Their entries in pos_ therefore remain
      // valid.
      items.emplace_back();
      where.push_back(value(items.back(), depth));
      pop();
      skipSpace();
      if (p_ >= t_.size()) fail(JsonFault::Syntax, "the file ends inside an array");
      if (t_[p_] == ',') {
        ++p_;
      } else if (t_[p_] == ']') {
        ++p_;
        break;
      } else {
        fail(JsonFault::Syntax, "expected ',' or ']'");
      }
    }
    // Elements move while the array grows; their addresses are final only now.
    for (size_t i = 0; i < items.size(); ++i) pos_[&items[i]] = where[i];
  }

  void literal(json& out) {
    // The whole word is taken, so "trueish" is refused instead of being read as true with text
    // left over. The cap of 32 keeps the message short, and p_ moves only after a match, so an
    // error points at the start of the word.
    size_t end = p_;
    while (end < t_.size() && end - p_ < 32 &&
           (std::isalnum(static_cast<unsigned char>(t_[end])) || t_[end] == '_'))
      ++end;
    std::string_view word = t_.substr(p_, end - p_);
    if (word == "true") {
      out = true;
    } else if (word == "false") {
      out = false;
    } else if (word == "null") {
      out = nullptr;
    } else {
      fail(JsonFault::Syntax,
           secret() ? "expected a value" : "expected a value, got '" + std::string(word) + "'");
    }
    p_ = end;
  }

  void number(json& out) {
    size_t start = p_;
    bool integral = true;
    if (t_[p_] == '-') ++p_;
    // A leading zero ends the integer part: 01 is read as 0, and the caller then fails on the 1.
    if (p_ < t_.size() && t_[p_] == '0') {
      ++p_;
    } else if (p_ < t_.size() && isDigit(t_[p_])) {
      while (p_ < t_.size() && isDigit(t_[p_])) ++p_;
    } else {
      fail(JsonFault::Syntax, "a '-' must be followed by digits");
    }
    if (p_ < t_.size() && t_[p_] == '.') {
      integral = false;
      ++p_;
      if (p_ >= t_.size() || !isDigit(t_[p_]))
        fail(JsonFault::Syntax, "a decimal point must be followed by digits");
      while (p_ < t_.size() && isDigit(t_[p_])) ++p_;
    }
    if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
      integral = false;
      ++p_;
      if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-')) ++p_;
      if (p_ >= t_.size() || !isDigit(t_[p_]))
        fail(JsonFault::Syntax, "an exponent must have digits");
      while (p_ < t_.size() && isDigit(t_[p_])) ++p_;
    }
    std::string_view tok = t_.substr(start, p_ - start);
    // The sign picks the stored type: int64_t for negative numbers, uint64_t for the rest, so
    // 18446744073709551615 is still exact and one more becomes a double. A fraction or exponent
    // makes a double even when the value is whole, as in 1.0.
    if (integral) {
      if (tok[0] == '-') {
        int64_t v = 0;
        auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v);
        if (r.ec == std::errc()) {
          out = v;
          return;
        }
      } else {
        uint64_t v = 0;
        auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v);
        if (r.ec == std::errc()) {
          out = v;
          return;
        }
      }
    }
    // Integers too long for 64 bits become doubles, as they do elsewhere.
    double d = parseDouble(std::string(tok));
    if (!std::isfinite(d)) {
      // Goes back so that the error points at the first character of the number. 1e999, for
      // example, parses to infinity and ends up here.
      p_ = start;
      fail(JsonFault::NumberRange, secret()
                                       ? "number out of range"
                                       : "the number " + std::string(tok.substr(0, 24)) +
                                             (tok.size() > 24 ? "..." : "") + " is out of range");
    }
    out = d;
  }

  uint32_t hex4() {
    if (p_ + 4 > t_.size()) fail(JsonFault::Syntax, "a \\u escape needs four hex digits");
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      int h = hexValue(t_[p_ + k]);
      if (h < 0) fail(JsonFault::Syntax, "a \\u escape needs four hex digits");
      v = v * 16 + static_cast<uint32_t>(h);
    }
    // p_ moves only once all four digits are good, so an error above points at the first of them.
    p_ += 4;
    return v;
  }

  void escape(std::string& out) {
    ++p_;  // the backslash
    if (p_ >= t_.size()) fail(JsonFault::Syntax, "the file ends inside a string");
    char e = t_[p_];
    switch (e) {
      case '"':
      case '\\':
      case '/':
        out += e;
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        ++p_;
        uint32_t cp = hex4();
        if (cp >= 0xDC00 && cp <= 0xDFFF)
          fail(JsonFault::Syntax, "a \\u escape holds the second half of a pair alone");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (p_ + 1 >= t_.size() || t_[p_] != '\\' || t_[p_ + 1] != 'u')
            fail(JsonFault::Syntax, "a \\u escape holds the first half of a pair alone");
          p_ += 2;
          uint32_t lo = hex4();
          if (lo < 0xDC00 || lo > 0xDFFF)
            fail(JsonFault::Syntax, "a \\u escape holds the first half of a pair alone");
          cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        }
        appendUtf8(out, cp);
        // Returns instead of breaking: hex4() has already passed the digits, and the increment
        // after the switch would swallow the next character.
        return;
      }
      default:
        fail(JsonFault::Syntax, secret()
                                    ? "a string holds an unknown escape"
                                    : "a string holds an unknown escape after '\\': " + shown(e));
    }
    ++p_;
  }

  // Length of the UTF-8 sequence at p_, or 0 when it is ill-formed (overlong, surrogate,
  // beyond U+10FFFF, cut short).
  size_t utf8Length() const {
    // Past the end this reads as 0, which lies in none of the ranges for following bytes, so a
    // sequence cut short fails without a length test.
    auto at = [&](size_t k) -> unsigned {
      return p_ + k < t_.size() ? static_cast<unsigned char>(t_[p_ + k]) : 0u;
    };
    auto in = [](unsigned c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
    unsigned b = at(0);
    if (in(b, 0xC2, 0xDF)) return in(at(1), 0x80, 0xBF) ? 2 : 0;
    // The second byte carries the special limits: from 0xA0 after 0xE0 and from 0x90 after 0xF0 to
    // bar overlong forms, up to 0x9F after 0xED to bar surrogates, and up to 0x8F after 0xF4 to
    // stop at U+10FFFF.
    if (b == 0xE0) return in(at(1), 0xA0, 0xBF) && in(at(2), 0x80, 0xBF) ? 3 : 0;
    if (in(b, 0xE1, 0xEC) || in(b, 0xEE, 0xEF))
      return in(at(1), 0x80, 0xBF) && in(at(2), 0x80, 0xBF) ? 3 : 0;
    if (b == 0xED) return in(at(1), 0x80, 0x9F) && in(at(2), 0x80, 0xBF) ? 3 : 0;
    if (b == 0xF0)
      return in(at(1), 0x90, 0xBF) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
    if (in(b, 0xF1, 0xF3))
      return in(at(1), 0x80, 0xBF) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
    if (b == 0xF4)
      return in(at(1), 0x80, 0x8F) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
    // Stray continuation bytes and the leads 0xC0, 0xC1 and 0xF5 upwards end here.
    return 0;
  }

  std::string string() {
    // Kept because a string that runs to the end of the text is reported at its opening quote.
    Pos start = here();
    ++p_;  // the opening quote
    std::string out;
    for (;;) {
      if (p_ >= t_.size()) failAt(start, JsonFault::Syntax, "a string is not closed");
      char c = t_[p_];
      auto u = static_cast<unsigned char>(c);
      if (c == '"') {
        ++p_;
        return out;
      }
      if (c == '\\') {
        escape(out);
      } else if (u < 0x20) {
        // Since a raw newline is refused, line_ and lineStart_ need no update while a string is
        // read.
        fail(JsonFault::Syntax, c == '\n' ? "a string is not closed on its line"
                                          : "a string holds a control character (write it as "
                                            "an escape such as \\t or \\u0001)");
      } else if (u < 0x80) {
        out += c;
        ++p_;
      } else {
        size_t n = utf8Length();
        if (n == 0) fail(JsonFault::Syntax, "a string holds ill-formed UTF-8");
        out.append(t_.substr(p_, n));
        p_ += n;
      }
    }
  }

  // One step of the path: i counts when index is true, key when it is false.
  struct Seg {
    bool index;
    std::string key;
    size_t i;
  };

  std::string_view t_;
  const std::string& file_;
  const JsonOptions& o_;
  std::unordered_map<const json*, Pos>& pos_;
  size_t p_ = 0;
  int line_ = 1;
  size_t lineStart_ = 0;
  std::vector<Seg> path_;
  int secretFrom_ = -1;  // index into path_ of the secret key being read, or -1
};

}  // namespace

JsonDoc::JsonDoc(std::string_view text, std::string file, const JsonOptions& options)
    : file_(std::move(file)), root_(std::make_unique<json>()) {
  pos_.reserve(text.size() / 16);  // about one value per 16 bytes in our files
  // The parser keeps a reference to the name, so it gets the member file_; the parameter has been
  // moved from.
  Parser p(text, file_, options, pos_);
  pos_[root_.get()] = p.run(*root_);
}

// Looks up by address, so v must be the very value held in this document, not a copy. Real
// positions start at 1, so {0, 0} cannot be mistaken for one.
std::pair<int, int> JsonDoc::where(const json& v) const {
  auto it = pos_.find(&v);
  return it == pos_.end() ? std::pair<int, int>{0, 0} : it->second;
}

}  // namespace ft

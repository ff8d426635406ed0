// Names kept once for the whole process: tags, material names, shape names. A crowd
// repeats a handful of them on thousands of parts, so each part holds a pointer to the
// one copy instead of a string of its own, and two names compare as two pointers.
//
//   Name n = "RunnerGreen";
//   if (n == "RunnerGreen") ...          // compares the text
//   const std::string& s = n;            // the shared copy, valid for the whole run
//   NameList mats = {"Skin", "GuardPink"};
//   mats.set(1, "GuardMask");
//   std::vector<std::string> copy = mats;
//
// The shared copies are never freed: names come from scene data and code, a few hundred
// at most. Like the rest of the world, they are used from the main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ft {

class Name {
 public:
  Name() : s_(emptyName()) {}
  Name(std::string_view s);
  Name(const char* s) : Name(std::string_view(s)) {}
  Name(const std::string& s) : Name(std::string_view(s)) {}
  Name(const Name&) = default;
  // Only to a variable: `list[i] = n` on a copy would change nothing (NameList::set).
  Name& operator=(const Name&) & = default;

  const std::string& str() const { return *s_; }
  operator const std::string&() const { return *s_; }
  const char* c_str() const { return s_->c_str(); }
  bool empty() const { return s_->empty(); }
  size_t size() const { return s_->size(); }
  // The same for two equal names: a map may key on it.
  const std::string* id() const { return s_; }

  friend bool operator==(Name a, Name b) { return a.s_ == b.s_; }
  friend bool operator==(Name a, std::string_view b) { return *a.s_ == b; }
  friend bool operator==(Name a, const char* b) { return *a.s_ == b; }
  friend bool operator==(Name a, const std::string& b) { return *a.s_ == b; }
  friend std::ostream& operator<<(std::ostream& os, Name n) { return os << *n.s_; }

 private:
  static const std::string* emptyName();
  const std::string* s_;
};

// A short list of names (a part's material slots), held in place when it has one.
class NameList {
 public:
  NameList() = default;
  NameList(std::initializer_list<Name> names) { assign(names.begin(), names.end()); }
  NameList(const std::vector<std::string>& names) { assign(names.begin(), names.end()); }
  NameList(const NameList& o) { assign(o.begin(), o.end()); }
  NameList(NameList&& o) noexcept { take(o); }
  NameList& operator=(const NameList& o) {
    if (this != &o) assign(o.begin(), o.end());
    return *this;
  }
  NameList& operator=(NameList&& o) noexcept {
    if (this != &o) {
      release();
      take(o);
    }
    return *this;
  }
  NameList& operator=(std::initializer_list<Name> names) {
    assign(names.begin(), names.end());
    return *this;
  }
  NameList& operator=(const std::vector<std::string>& names) {
    assign(names.begin(), names.end());
    return *this;
  }
  ~NameList() { release(); }

  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  // i must be below size().
  Name operator[](size_t i) const { return data()[i]; }
  void set(size_t i, Name n) { data()[i] = n; }
  const Name* begin() const { return data(); }
  const Name* end() const { return data() + n_; }
  operator std::vector<std::string>() const { return {begin(), end()}; }

  friend bool operator==(const NameList& a, const NameList& b);
  friend bool operator==(const NameList& a, const std::vector<std::string>& b);
  friend std::ostream& operator<<(std::ostream& os, const NameList& l);

 private:
  template <class It>
  void assign(It first, It last) {
    release();
    const size_t n = static_cast<size_t>(last - first);
    if (n > 1) many_ = new Name[n];
    n_ = static_cast<uint32_t>(n);
    Name* d = data();
    for (size_t i = 0; i < n; ++i, ++first) d[i] = Name(*first);
  }
  void take(NameList& o) {
    n_ = o.n_;
    if (n_ > 1)
      many_ = o.many_;
    else
      one_ = o.one_;
    o.n_ = 0;
    o.one_ = Name();
  }
  void release() {
    if (n_ > 1) delete[] many_;
    n_ = 0;
    one_ = Name();
  }
  Name* data() { return n_ > 1 ? many_ : &one_; }
  const Name* data() const { return n_ > 1 ? many_ : &one_; }

  uint32_t n_ = 0;
  union {
    Name one_{};
    Name* many_;
  };
};

}  // namespace ft

// Trace lines: what the engine did, for scripted runs and bug reports (--trace).
//
//   if (TraceHub& t = world.trace(); t.on()) t.emit("sound start Doll clip \"song\"");
//   int id = world.trace().addSink([&](std::string_view l) { lines.emplace_back(l); });
//
// Modules report sound starts and stops, copies of templates made and destroyed, ad
// network calls and notifications, opened addresses and share requests. With no sink
// attached on() is false and a module builds no text, so an untraced run pays one test.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace ft {

class TraceHub {
 public:
  using Sink = std::function<void(std::string_view)>;
  bool on() const { return !sinks_.empty(); }
  int addSink(Sink s);
  void removeSink(int id);
  void emit(std::string_view line) const;

 private:
  struct Entry {
    int id;
    Sink sink;
  };
  std::vector<Entry> sinks_;
  int next_ = 1;
};

}  // namespace ft

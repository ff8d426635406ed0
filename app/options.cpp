#include "options.h"

#include <charconv>
#include <climits>
#include <stdexcept>

namespace ft {

namespace {
template <class T>
T number(const std::string& opt, const std::string& v) {
  T out{};
  auto r = std::from_chars(v.data(), v.data() + v.size(), out);
  if (r.ec != std::errc() || r.ptr != v.data() + v.size())
    throw std::invalid_argument(opt + ": '" + v + "' is not a number");
  return out;
}
}  // namespace

AppOptions parseOptions(int argc, char** argv) {
  AppOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--headless")
      o.headless = true;
    else if (a == "--autoplay")
      o.autoplay = true;
    else if (a == "--stats")
      o.stats = true;
    else if (a == "--trace")
      o.trace = true;
    else if (a == "--scene")
      o.scene = value();
    else if (a == "--frames")
      o.frames = number<uint64_t>(a, value());
    else if (a == "--seconds") {
      o.seconds = number<double>(a, value());
      if (*o.seconds < 0) throw std::invalid_argument("--seconds must not be negative");
    } else if (a == "--seed")
      o.seed = number<uint64_t>(a, value());
    else if (a == "--prefs")
      o.prefsPath = value();
    else if (a == "--pref") {
      std::string kv = value();
      auto eq = kv.find('=');
      if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument("--pref needs KEY=VALUE, got '" + kv + "'");
      long long v = number<long long>("--pref " + kv.substr(0, eq), kv.substr(eq + 1));
      if (v < INT_MIN || v > INT_MAX)
        throw std::invalid_argument("--pref " + kv + ": outside 32-bit range");
      o.prefs.emplace_back(kv.substr(0, eq), static_cast<int>(v));
    } else if (a == "--script")
      o.script = value();
    else if (a == "--watch")
      o.watches.push_back(value());
    else if (a == "--assets")
      o.assets = value();
    else if (a == "--screenshot")
      o.screenshot = value();
    else if (a == "--screenshot-at") {
      double t = number<double>(a, value());
      if (!(t >= 0) || t > 1e7)
        throw std::invalid_argument("--screenshot-at: seconds out of range");
      o.screenshotsAt.emplace_back(t, value());
    } else if (a == "--settings")
      o.settings = value();
    else
      throw std::invalid_argument("unknown option '" + a + "' (see --help)");
  }
  return o;
}

const char* helpText() {
  return R"(fourtrials - four timed trials, one level at a time

Usage: fourtrials [options]

  (no options)         open the game window at the loading scene
  --headless           run the same scenes without a window, a GPU or a sound device
  --autoplay           a built-in player plays the rounds and prints each outcome
  --scene NAME         start at scene NAME instead of the first scene of the build
  --frames N           stop after N frames
  --seconds S          stop after S seconds of game time (unscaled)
  --seed N             seed of the random source (default 1): same seed, same run
  --prefs PATH         progress store file (default $XDG_DATA_HOME/fourtrials/progress.sqlite)
  --pref KEY=VALUE     store VALUE under KEY before the start (repeatable)
  --script FILE        play a list of timed input actions (format below)
  --trace              print every log line prefixed with frame, times and scene,
                       and mark each scene load
  --watch SPEC         print a trace line whenever a value changes (repeatable):
                       OBJECT.Component.field, OBJECT.active or pref.KEY
  --stats              print frames run, mean and worst frame time and peak memory
  --screenshot FILE    (window) write a PNG of the last frame and exit
  --assets DIR         the assets folder (default: found beside the executable;
                       also $FOURTRIALS_ASSETS)
  --settings FILE      deployment settings that override the shipped ones
  --help               this text

Headless runs stop when the game quits, a script says stop, or --frames/--seconds
run out (60 s when nothing else limits them).

Script format, one action a line ('#' starts a comment):
  at SECONDS ACTION ...    at a moment of unscaled game time since the start
  frame N ACTION ...       in frame N (the first frame is 1)
Actions:
  press OBJECT                      press the button on OBJECT
  call OBJECT.Component.Operation   call a public operation, as a button would
  tap OBJECT                        tap OBJECT's collider (the pointer on it)
  hold [JOYSTICK] X Y               hold the joystick (default "Joystick") at axes X Y in -1..1
  release [JOYSTICK]                let go of the joystick
  key back|space|enter|left|right|up|down
  stop                              end the run
Unknown objects, components, fields and operations are refused before the run.

Exit status: 0 done, 2 bad options, 3 a bad scene, script, watch or store.
)";
}

}  // namespace ft

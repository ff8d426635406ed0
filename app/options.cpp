/*
 * Turns the command line into one AppOptions value and holds the --help text. Arguments are read
 * once from left to right; an option with a value pulls the next argument through a shared lambda,
 * and numbers go through one strict converter. A bad argument throws, so the caller gets a
 * complete result or none. A repeated single-valued option overwrites the earlier one, while
 * prefs, watches and timed screenshots pile up in the order given.
 */
#include "options.h"

#include <charconv>
#include <climits>
#include <stdexcept>

namespace ft {

namespace {
// Converts the whole text or throws with the option's name in the message. T sets what is
// accepted: an unsigned type refuses a minus sign, an integer type refuses 1.5, and double takes
// inf and nan, so range checks are left to the caller.
template <class T>
T number(const std::string& opt, const std::string& v) {
  T out{};
  auto r = std::from_chars(v.data(), v.data() + v.size(), out);
  // The end pointer must be reached as well: for 12x from_chars succeeds with 12 and stops at the
  // x. Empty text and a value too large for T fail through the error code, and both are reported
  // as not a number.
  if (r.ec != std::errc() || r.ptr != v.data() + v.size())
    throw std::invalid_argument(opt + ": '" + v + "' is not a number");
  return out;
}
}  // namespace

// Stops at the first bad argument even when --help came before it, since help is only recorded
// here and acted on by the caller.
AppOptions parseOptions(int argc, char** argv) {
  AppOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Captures by reference, so a call moves the loop's own index past the value and the error
    // names the current option. A call consumes the next argument whatever it looks like: --scene
    // --stats makes the scene name --stats and leaves the stats off.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--headless")
      o.headless = true;
    else if (a == "--autoplay")
      o.autoplay = true;
    else if (a == "--autoplay-mistakes") {
      o.autoplay = true;
      o.autoplayMistakes = number<double>(a, value());
      // Written as a negated range so that nan, which compares false with both bounds, is refused
      // too.
      if (!(o.autoplayMistakes >= 0 && o.autoplayMistakes <= 1))
        throw std::invalid_argument("--autoplay-mistakes needs a chance in 0..1");
    } else if (a == "--autoplay-rounds") {
      o.autoplay = true;
      // Giving a round count also switches the built-in player on. Zero is accepted and sets no
      // round limit, so a headless run then needs another limit or gets its 60 s.
      o.autoplayRounds = number<uint64_t>(a, value());
    } else if (a == "--stats")
      o.stats = true;
    else if (a == "--trace")
      o.trace = true;
    else if (a == "--scene")
      o.scene = value();
    else if (a == "--frames")
      o.frames = number<uint64_t>(a, value());
    else if (a == "--seconds") {
      o.seconds = number<double>(a, value());
      // Zero passes: the run loops test the limit before a frame, so the run ends without playing
      // one.
      if (*o.seconds < 0) throw std::invalid_argument("--seconds must not be negative");
    } else if (a == "--seed")
      o.seed = number<uint64_t>(a, value());
    else if (a == "--prefs")
      o.prefsPath = value();
    else if (a == "--pref") {
      std::string kv = value();
      auto eq = kv.find('=');
      // The split is at the first equals sign and an empty key is refused. For level=3, eq is 5,
      // the key is level and the value text is 3; a=b=3 gives key a and the text b=3, which then
      // fails as a number.
      if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument("--pref needs KEY=VALUE, got '" + kv + "'");
      // Parsed wider than the int that is stored, so 3000000000 reaches the range check and gets
      // its message instead of failing as not a number.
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
      // This option takes two arguments. Reading the time in its own statement fixes the order of
      // the two index moves: for --screenshot-at 2.5 a.png the first call returns 2.5 and the
      // second a.png.
      double t = number<double>(a, value());
      if (!(t >= 0) || t > 1e7)
        throw std::invalid_argument("--screenshot-at: seconds out of range");
      o.screenshotsAt.emplace_back(t, value());
    } else if (a == "--settings")
      o.settings = value();
    else if (a == "--samples") {
      o.samples = number<int>(a, value());
      if (o.samples < 0 || o.samples > 16)
        throw std::invalid_argument("--samples needs a count in 0..16");
    } else
      throw std::invalid_argument("unknown option '" + a + "' (see --help)");
  }
  return o;
}

namespace {
// What --help prints: every option, the script and watch formats, the exit codes.
constexpr const char* kHelpText = R"(fourtrials - four timed trials, one level at a time

Usage: fourtrials [options]

  (no options)         open the game window at the loading scene
  --headless           run the same scenes without a window, a GPU or a sound device
  --autoplay           a built-in player plays the rounds and prints each outcome
  --autoplay-mistakes P  the built-in player makes a wrong move with chance P (0..1)
                       where its game offers one, so losing paths are played too
  --autoplay-rounds N  the run ends once the built-in player has played N rounds; a
                       summary line of the rounds follows the last one
  --scene NAME         start at scene NAME instead of the first scene of the build, with
                       the persistent services (sound, ads) of the first scene
  --frames N           stop after N frames
  --seconds S          stop after S seconds of game time (unscaled)
  --seed N             seed of the random source (default 1): same seed, same run
  --prefs PATH         progress store file (default $XDG_DATA_HOME/fourtrials/progress.sqlite)
  --pref KEY=VALUE     store VALUE under KEY before the start (repeatable)
  --script FILE        play a list of timed input actions (format below)
  --trace              print every log line prefixed with frame, times and scene, mark each
                       scene load, and print what the engine did: sound start/stop/end
                       (object, clip), copies made and destroyed (NAME#N), ad network calls
                       and notifications, opened addresses and share requests
  --watch SPEC         print a trace line with a value's first state and each change
                       (repeatable). SPEC is one of:
                         OBJECT.Component.field   a field or reading of any registered
                                                  component (Transform.position, forward,
                                                  Animator.state, AudioSource.isPlaying...)
                         OBJECT.Component.field[KEY]  a list element, Animator.parameter[NAME],
                                                  Animator.state[LAYER], normalizedTime[LAYER]
                         OBJECT.active            active in the hierarchy
                         Type.staticField         a class-wide value (GameManager.headTime)
                         pref.KEY                 a stored setting
                         time.scale               the game time scale
                         count(NAME) count(tag:TAG) count(active tag:TAG)
                       OBJECT is a name, a path Doll/Head, or a copy Bot#12 (the 12th copy
                       of Bot since the scene loaded). Numbers print with 3 decimals.
  --stats              print frames run, mean and worst frame time and peak memory
  --screenshot FILE    (window) write a PNG after --frames N (90), or at the script's stop
  --screenshot-at S FILE  (window) write a PNG at S seconds of game time (repeatable)
  --assets DIR         the assets folder (default: found beside the executable;
                       also $FOURTRIALS_ASSETS)
  --settings FILE      deployment settings that override the shipped ones
  --samples N          (window) smooth edges with N samples a pixel (default 0: off; 4 is
                       smooth, and costs a software GL driver a third to half its frame rate)
  --version            the game's version
  --help               this text

Headless runs stop when the game quits, a script says stop, --autoplay-rounds are played, or
--frames/--seconds run out (60 s when nothing else limits them).

Script format, one action a line ('#' starts a comment):
  at SECONDS ACTION ...    at a moment of unscaled game time since the start
  frame N ACTION ...       in frame N (the first frame is 1)
Actions:
  press OBJECT                      press the button on OBJECT
  call OBJECT.Component.Operation   call a public operation, as a button would
  tap OBJECT                        tap OBJECT's collider (the pointer on it)
  hold [JOYSTICK] X Y               hold the joystick (default "Joystick") at axes X Y in -1..1
  release [JOYSTICK]                let go of the joystick
  key NAME [SECONDS]                press a key for one frame or SECONDS: back (escape), space,
                                    enter (both press the main button), w a s d and
                                    left right up down (they steer the joystick)
  pointer X Y                       press the pointer (or move it, when down) at X Y of a
                                    1280x720 screen: widgets first, then colliders
  release-pointer                   let the pointer go
  drag X1 Y1 X2 Y2 SECONDS          press at X1 Y1, move to X2 Y2 over SECONDS, let go
  activate OBJECT, deactivate OBJECT
  set OBJECT.Component.field VALUE  set a field (VALUE: 1, true, text, 1,2,3 or [1, 2, 3])
  set Type.staticField VALUE
  timescale X                       set the game time scale (0..100)
  ads fail-next-display interstitial|rewarded
  ads reward-without-revenue        the next rewarded ad pays no revenue
  ads click banner|interstitial|rewarded
  stop                              end the run
Unknown objects, components, fields and operations, and numbers that are not finite or
out of range, are refused before the run with the file and line; watches likewise, and
also paths no scene has and animator parameters or layers the scene's controller lacks.

Exit status: 0 done, 2 bad options, 3 a bad scene, script, watch or store.
)";
}  // namespace

// The text has static lifetime, so a caller may keep the pointer. Nothing links it to the parser
// or to defaults such as the 60 s limit, so a change there needs one here.
const char* helpText() {
  return kHelpText;
}

}  // namespace ft

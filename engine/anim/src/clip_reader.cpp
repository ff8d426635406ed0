// Clip files: parsing and validation (format in docs/animation-format.md).
#include <cmath>
#include <set>
#include <sstream>

#include "anim/anim_assets.h"
#include "named_items.h"
#include "readers.h"

namespace ft {

namespace {

// A number as a message shows it: 0.5, 2, 1e-05.
std::string numberText(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

WrapMode parseWrap(const JsonAt& c, const nlohmann::json& v) {
  std::string s = c.str(v);
  if (s == "once") return WrapMode::Once;
  if (s == "loop") return WrapMode::Loop;
  if (s == "pingpong") return WrapMode::PingPong;
  if (s == "clampForever") return WrapMode::ClampForever;
  c.fail("unknown wrap mode '" + s + "' (once, loop, pingpong, clampForever)", &v);
}

// Compares against trackPropertyName(), so reader and messages share one spelling. A new property
// has to be added to this list as well as to the enum.
TrackProperty parseProperty(const JsonAt& c, const nlohmann::json& v) {
  std::string s = c.str(v);
  for (TrackProperty p :
       {TrackProperty::LocalPosition, TrackProperty::LocalEulerAngles, TrackProperty::LocalRotation,
        TrackProperty::LocalScale, TrackProperty::Active})
    if (s == trackPropertyName(p)) return p;
  c.fail("unknown property '" + s +
             "' (localPosition, localEulerAngles, localRotation, localScale, active)",
         &v);
}

// Fills times and exactly one of vec3s, quats or flags, one value per key, which is what lets the
// samplers use a single index for both.
Track parseTrack(const JsonAt& c, const nlohmann::json& j, float length) {
  c.onlyKeys(j, {"path", "property", "keys"});
  Track t;
  if (j.contains("path")) t.path = c.at("path").str(j["path"]);
  t.property = parseProperty(c.at("property"), c.need(j, "property"));
  // From here on, errors also name the track's path and property, since a key's index alone says
  // little.
  JsonAt kc = c.note("'" + t.path + "' " + trackPropertyName(t.property)).at("keys");
  const nlohmann::json& keys = kc.array(c.need(j, "keys"));
  // Sampling an empty track would quietly give a default value, so it is refused at load.
  if (keys.empty()) kc.fail("a track needs at least one key", &keys);
  for (size_t i = 0; i < keys.size(); ++i) {
    JsonAt k = kc.at(i);
    const nlohmann::json& key = k.array(keys[i]);
    if (key.size() != 2) k.fail("a key is [time, value]", &key);
    float time = k.at("time").number(key[0]);
    // The small tolerance admits a key meant for the clip's end whose decimal value rounds
    // slightly above the length.
    if (time < 0 || time > length + 1e-5f)
      k.fail("time " + numberText(time) + " is outside the clip's 0.." + numberText(length), &key);
    // Key search needs ascending times. Equal times are allowed and make a jump: keys at 0, 1, 1,
    // 2 switch from the second to the third at time 1.
    if (!t.times.empty() && time < t.times.back())
      k.fail("time " + numberText(time) + " comes before the previous key's " +
                 numberText(t.times.back()),
             &key);
    t.times.push_back(time);
    JsonAt vc = k.at("value");
    switch (t.property) {
      case TrackProperty::LocalPosition:
      case TrackProperty::LocalScale:
        t.vec3s.push_back(vc.vec3(key[1]));
        break;
      case TrackProperty::LocalEulerAngles:
        // Angles become quaternions at load, so blending takes the short way between keys. Two
        // keys a full turn apart are the same rotation and show no turn; a spin needs keys in
        // between.
        t.quats.push_back(Quat::euler(vc.vec3(key[1])));
        break;
      case TrackProperty::LocalRotation: {
        const nlohmann::json& q = vc.array(key[1]);
        if (q.size() != 4) vc.fail("a rotation is [x, y, z, w]", &q);
        Quat r{vc.number(q[0]), vc.number(q[1]), vc.number(q[2]), vc.number(q[3])};
        // Compares the squared length, so anything shorter than 1e-6 is refused before
        // normalized() would divide by it.
        if (r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w < 1e-12f)
          vc.fail("a rotation of length 0", &q);
        t.quats.push_back(r.normalized());
        break;
      }
      case TrackProperty::Active:
        t.flags.push_back(vc.boolean(key[1]));
        break;
    }
  }
  // Must follow the last key, because it needs the finished list of neighbours.
  t.prepare();
  return t;
}

// The name is read first so that later errors can name the clip.
Clip parseClip(const JsonAt& c, const nlohmann::json& j) {
  c.object(j);
  c.onlyKeys(j, {"name", "length", "wrap", "tracks"});
  Clip clip;
  clip.name = c.at("name").str(c.need(j, "name"));
  if (clip.name.empty()) c.at("name").fail("a clip needs a name", &j["name"]);
  JsonAt cc = c.item("clip", clip.name);
  clip.length = cc.at("length").number(cc.need(j, "length"));
  // Zero is accepted; such a clip stays at time 0.
  if (clip.length < 0) cc.at("length").fail("length must not be negative", &j["length"]);
  if (j.contains("wrap")) clip.wrap = parseWrap(cc.at("wrap"), j["wrap"]);
  // A clip without tracks is valid: it poses nothing but still has a length.
  if (!j.contains("tracks")) return clip;
  JsonAt tc = cc.at("tracks");
  const nlohmann::json& tracks = tc.array(j["tracks"]);
  std::set<std::pair<std::string, int>> seen;  // (path, property kind) pairs
  for (size_t i = 0; i < tracks.size(); ++i) {
    JsonAt one = tc.at(i);
    one.object(tracks[i]);
    Track t = parseTrack(one, tracks[i], clip.length);
    // Euler and quaternion tracks drive the same rotation.
    int kind = t.isRotation() ? -1 : static_cast<int>(t.property);
    // Position and scale on one path give two different pairs and pass. An Euler and a quaternion
    // track on it both give -1, so the second insert fails; otherwise both would write the same
    // rotation and the later one would win.
    if (!seen.insert({t.path, kind}).second)
      one.fail("a second " +
                   std::string(t.isRotation() ? "rotation" : trackPropertyName(t.property)) +
                   " track for path '" + t.path + "'",
               &tracks[i]);
    clip.tracks.push_back(std::move(t));
  }
  return clip;
}

}  // namespace

// Reads clips one by one so a bad item names itself; `bad` collects per-item errors
// (when null, the first error throws).
std::vector<Clip> readClips(std::string_view text, const std::string& file,
                            std::vector<std::pair<std::string, std::string>>* bad) {
  // The shared reader walks the items and calls parseClip for each, so parseClip deals with one
  // clip at a time.
  return readNamedItems<Clip>(text, file, "clips", "clip", bad, parseClip);
}

std::vector<Clip> parseClipText(std::string_view json, const std::string& fileLabel) {
  return readClips(json, fileLabel, nullptr);
}

// A failed read is rethrown as AnimDataError, the type that animation code such as
// Animator::bind() catches. Parsing lies outside the try block, so its errors pass through
// unchanged.
std::vector<Clip> loadClipFile(const std::filesystem::path& file) {
  std::string text;
  try {
    text = readJsonFile(file);
  } catch (const JsonError& e) {
    throw AnimDataError(e.what());
  }
  return parseClipText(text, file.string());
}

}  // namespace ft

// Loading a 500-object scene file: prepare (read, parse, validate) and build into a World.
// Target: prepare + build under 10 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/world.h"
#include "data/scene_loader.h"
#include "test_types.h"

namespace {

namespace fs = std::filesystem;

// 100 wired objects, 100 two-part runner instances with overrides, 50 rows of two
// panels and 50 lamps parented into the rows: 500 scene objects, 2 templates.
std::string crowdScene() {
  // The two templates refer to each other: the runner's peer names a body declared after it, and
  // the body's target points back to its parent.
  std::string s = R"({"scene": "Crowd", "prefabs": [
  {"id": "runner", "name": "Runner", "tag": "Bot", "components": [
    {"type": "Probe", "label": "runner", "speed": 2, "peer": {"ref": "runnerBody", "component": "Probe"}}]},
  {"id": "runnerBody", "name": "Body", "parent": "runner", "position": [0, 1, 0], "components": [
    {"type": "Probe", "target": {"ref": "runner"}, "tint": "#80ff20"}]}
], "objects": [
)";
  auto n = [](int i) { return std::to_string(i); };
  // Each target is the next object, wrapping at the end: w98 points to w99 and w99 to w0. The
  // "r<i>/Body" references name instances that appear later in the text.
  for (int i = 0; i < 100; ++i)
    s += R"({"id": "w)" + n(i) + R"(", "position": [)" + n(i) + R"(, 0, 2], "rotation": [0, 90, 0],
  "components": [{"type": "Probe", "flag": true, "count": )" +
         n(i) + R"(, "v3": [1, 2, 3],
    "target": {"ref": "w)" +
         n((i + 1) % 100) + R"("}, "spawn": {"ref": "runner"},
    "ints": [1, 2, 3, 4], "points": [[0, 0, 1], [1, 0, 0]], "objs": [{"ref": "w0"}, {"ref": "r)" +
         n(i) + R"(/Body"}]},
   {"type": "Wired", "needed": {"ref": "w0"}, "probe": {"ref": "w)" +
         n(i) + R"("}}]},
)";
  // Override keys pick the part of the instance: "" is its root, "Body" the child by name, not by
  // its id runnerBody. Each entry stands for two objects, so the total is 100 + 200 + 150 + 50 =
  // 500.
  for (int i = 0; i < 100; ++i)
    s += R"({"id": "r)" + n(i) + R"(", "prefab": "runner", "position": [)" + n(i) + R"(, 0, 0],
  "overrides": {"": {"Probe": {"speed": 3.5}}, "Body": {"Probe": {"count": )" +
         n(i) + R"(}}}},
)";
  for (int i = 0; i < 50; ++i) {
    s += R"({"id": "row)" + n(i) + R"(", "position": [0, 0, )" + n(i * 2) + R"(]},
{"id": "row)" +
         n(i) + R"(L", "parent": "row)" + n(i) + R"(", "position": [-1, 0, 0], "tag": "Platform",
  "components": [{"type": "Probe", "label": "left", "peer": {"ref": "row)" +
         n(i) + R"(R"}}]},
{"id": "row)" +
         n(i) + R"(R", "parent": "row)" + n(i) + R"(", "position": [1, 0, 0], "tag": "Platform",
  "components": [{"type": "Probe", "label": "right", "peer": {"ref": "row)" +
         n(i) + R"(L"}}]},
)";
  }
  // The last lamp ends the array, so it alone has no comma; entries added after this loop would
  // need one there.
  for (int i = 0; i < 50; ++i)
    s += R"({"id": "lamp)" + n(i) + R"(", "parent": "row)" + n(i) + R"(", "active": false})" +
         (i + 1 < 50 ? ",\n" : "\n");
  return s + "]}\n";
}

// `dir` must stay declared before `file`, whose initializer reads it. The temporary stream closes
// at the end of its statement, so the scene is fully written before a benchmark reads it.
struct Fixture {
  fs::path dir = fs::temp_directory_path() / "ft_data_bench";
  fs::path file = dir / "scenes" / "Crowd.json";
  Fixture() {
    ft::testing_data::registerDataTestTypes(ft::TypeRegistry::global());
    fs::create_directories(file.parent_path());
    std::ofstream(file) << crowdScene();
  }
};
// Built on the first call and then shared, so types are registered and the file written once per
// process.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_Prepare500(benchmark::State& state) {
  // This first use of the fixture sits outside the loop, which keeps its setup untimed.
  ft::SceneFiles files(fixture().dir);
  for (auto _ : state) benchmark::DoNotOptimize(files.prepareFile(fixture().file));
}
BENCHMARK(BM_Prepare500)->Unit(benchmark::kMillisecond);

void BM_PrepareAndBuild500(benchmark::State& state) {
  ft::SceneFiles files(fixture().dir);
  size_t objects = 0;
  // The world is made and destroyed inside the timed loop, so its setup and teardown count too.
  for (auto _ : state) {
    ft::World world;
    world.logHub().setEcho(false);
    auto doc = files.prepareFile(fixture().file);
    doc->build(world);
    objects = world.objectCount();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_PrepareAndBuild500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

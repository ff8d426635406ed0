// Loading_Fill: the loading screen between two rounds. It ends any pause the last
// scene left, fills its bar in 98 steps and opens the mini-game whose index is
// stored under "LOAD_SCENE_NUMBER" (an index past the list opens the first entry and
// stores 0).
//
//   Scene "Loading": one object with Loading_Fill, All_Scene_name = ["S0", "S1", ...],
//   Loading_FillBar = the bar's Image (optional: without it loading still proceeds).
//
// Rules: each fill step waits 0.01 s of game time and at least one frame, so the next
// scene is requested on the 98th step. Nothing here writes progress except the repair
// of a bad stored index. At start it also applies the stored sound switches
// (Wait_Music_Check): the music through the sound manager when one is alive, and
// the listener volume.
#pragma once

#include <string>
#include <vector>

#include "core/component.h"
#include "core/ref.h"

namespace ft {

// The scene every round returns through.
inline constexpr char kLoadingScene[] = "Loading";

class Image;
class TypeRegistry;

class Loading_Fill : public Behaviour {
 public:
  Ref<Image> Loading_FillBar;
  std::vector<std::string> All_Scene_name;

  void Start() override;
  void Update() override;

  // Progress in percent (read by tests and the watch tooling).
  float fillValue() const { return Fill_Value; }

 private:
  Routine WaitFor_LoadingBar();
  Routine Wait_Music_Check();
  // Loads the scene named by the stored index, repairing an index outside the list.
  void openStoredScene();

  float Fill_Value = 0;  // percent; starts at 0 on every visit

  friend void registerLoadingFill(TypeRegistry& r);
};

void registerLoadingFill(TypeRegistry& r);

}  // namespace ft

#include "shell/loading_fill.h"

#include "audio/audio_source.h"
#include "core/reflect.h"
#include "core/world.h"
#include "shell/progress_keys.h"
#include "shell/sound_manager.h"
#include "ui/graphics.h"

namespace ft {

namespace {
constexpr float kFillSteps = 98;
constexpr double kStepSeconds = 0.01;
constexpr double kMusicCheckSeconds = 0.05;
}  // namespace

void Loading_Fill::Start() {
  // The previous scene may have left the game paused; the waits below need time to run.
  Time::setTimeScale(1);
  startRoutine(WaitFor_LoadingBar());
  startRoutine(Wait_Music_Check());
}

void Loading_Fill::Update() {
  if (Loading_FillBar) Loading_FillBar->setFillAmount(Fill_Value / 100);
}

Routine Loading_Fill::WaitFor_LoadingBar() {
  co_await wait(kStepSeconds);
  Fill_Value += 1;
  if (Fill_Value < kFillSteps) {
    startRoutine(WaitFor_LoadingBar());
    co_return;
  }
  openStoredScene();
}

void Loading_Fill::openStoredScene() {
  if (All_Scene_name.empty()) {
    log("Loading_Fill: All_Scene_name is empty, no scene to open");
    return;
  }
  const int n = Prefs::getInt(keys::LOAD_SCENE_NUMBER);
  // A negative index can only come from a damaged or edited store; it is repaired like
  // one past the end instead of indexing outside the list.
  if (n >= 0 && static_cast<size_t>(n) < All_Scene_name.size()) {
    SceneManager::LoadScene(All_Scene_name[static_cast<size_t>(n)]);
  } else {
    SceneManager::LoadScene(All_Scene_name[0]);
    Prefs::setInt(keys::LOAD_SCENE_NUMBER, 0);
  }
}

Routine Loading_Fill::Wait_Music_Check() {
  co_await wait(kMusicCheckSeconds);
  Sound_Manager* sound = Sound_Manager::instance.get();
  if (sound) {
    if (Prefs::getInt(keys::MusicOnOff) != 0)
      sound->Game_PlaySound_Stop();
    else
      sound->Game_PlaySound_Start();
  }
  AudioListener::setVolume(Prefs::getInt(keys::SoundOnOff) != 0 ? 0.0f : 1.0f);
  if (sound && sound->Crowd_New_Record) sound->Crowd_New_Record->stop();
}

void registerLoadingFill(TypeRegistry& r) {
  r.add<Loading_Fill>("Loading_Fill")
      .field("Loading_FillBar", &Loading_Fill::Loading_FillBar)
      .field("Fill_Value", &Loading_Fill::Fill_Value)
      .field("All_Scene_name", &Loading_Fill::All_Scene_name);
}

}  // namespace ft

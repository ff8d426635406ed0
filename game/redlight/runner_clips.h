// Clip names of the runner figures, fixed by the character assets.
#pragma once

namespace ft::clips {

inline constexpr char kRun[] = "Armature|run_empty_5";
inline constexpr char kIdle[] = "Armature|idle_empty_6";
inline constexpr char kWin[] = "Armature|win_6";
inline constexpr char kFall[] = "Armature|puddle_fall";
// The run clip is played at half speed: a jog.
inline constexpr float kRunSpeed = 0.5f;

}  // namespace ft::clips

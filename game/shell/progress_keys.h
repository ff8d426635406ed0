// The stored-progress keys: every integer the game keeps between launches.
//
//   int n = Prefs::getInt(keys::LOAD_SCENE_NUMBER);   // absent reads 0
//   Prefs::setInt(keys::DISPLAY_LEVEL_NUMBER, shown + 1);
//
// Rules: values are 32-bit signed integers; the game only reads and writes them by
// key, never deletes or lists them, and never writes a negative value. The spelling
// (leading underscore, mixed case) is part of the saved data: never rename a key.
#pragma once

namespace ft::keys {

// Index into Loading_Fill.All_Scene_name of the mini-game that opens next.
inline constexpr char LOAD_SCENE_NUMBER[] = "LOAD_SCENE_NUMBER";
// Level advances over all mini-games together; the level shown is this plus 1.
inline constexpr char DISPLAY_LEVEL_NUMBER[] = "_DISPLAY_LEVEL_NUMBER";
// Per-game levels, each wrapping after the last entry of its LevelTime table.
inline constexpr char LEVEL_NUMBER[] = "LEVEL_NUMBER";
inline constexpr char COOK_LEVEL_NUMBER[] = "COOK_LEVEL_NUMBER";
inline constexpr char GLASS_LEVEL_NUMBER[] = "GLASS_LEVEL_NUMBER";
inline constexpr char TOW_LEVEL_NUMBER[] = "TOW_LEVEL_NUMBER";
// Wins counted toward the next rate-us prompt.
inline constexpr char RATE_Dialog_Open[] = "RATE_Dialog_Open";
// Non-zero once the player has finished with the rate-us prompt for good.
inline constexpr char RATE_CLICK[] = "RATE_CLICK";
inline constexpr char RATE_CLICK_YES[] = "RATE_CLICK_YES";
inline constexpr char RATE_CLICK_NO[] = "RATE_CLICK_NO";
// Switches: 0 = on, anything else = off; written by the home screens' settings control.
inline constexpr char SoundOnOff[] = "SoundOnOff";
inline constexpr char MusicOnOff[] = "MusicOnOff";

}  // namespace ft::keys

// The SDL side of the platform, for the desktop player only: the window with its GL
// context, SDL events turned into the engine's InputEvents, and the device services
// (clipboard, URL opener) plugged into the headless Platform.
//
//   std::string err;
//   auto win = SdlWindow::open({.title = "Four Trials"}, &err);   // null + err when it fails
//   win->setIcon(assetsRoot() / "icons" / "fourtrials.png", &err);
//   InputMapper input;
//   for (SDL_Event e; SDL_PollEvent(&e);) input.translate(e, events);
//   plugSdlServices(platform);                                 // clipboard and SDL_OpenURL
//
// What is where: window.h (SdlWindow: GL context, icon, multisampling), window_placement.h
// (size, position and fullscreen kept between runs), window_activity.h (minimised or out
// of focus: the game pauses), input_mapper.h (keys, mouse, touch and gamepad to
// InputEvents), services.h (SdlClipboard, the opener).
#pragma once

#include "platform/sdl/input_mapper.h"
#include "platform/sdl/services.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_activity.h"
#include "platform/sdl/window_placement.h"

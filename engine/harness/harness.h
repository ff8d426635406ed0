// The headless runtime: the game's world with every headless engine service, and the
// scripted runs that drive and watch it (tests, the headless app, bug reports).
//
//   Runtime rt({.assets = FT_SOURCE_ASSETS, .registerTypes = registerGameTypes});
//   rt.open("Loading");
//   rt.seconds(2.0);
//   Script s = Script::parse(text, "run.txt");    // timed input (script.h)
//   Watch w = Watch::parse("Doll/Head.Transform.eulerAngles", types);  // a watch (watch.h)
//
// Rules:
// - Never a window, a GPU or a sound device: it links every headless module, never render
//   or the SDL platform.
// - Objects are named by a name, a path (Doll/Head) or a copy index (Bot#12)
//   (object_name.h); unknown names, fields and keys are refused before a run starts.
// - Scripts and watches are documented in docs/scripted-runs.md.
//
// Module shape: this header is the manual; the public headers sit beside it (runtime.h,
// script.h, watch.h, scripted_run.h, object_name.h); private code lives in src/.
#pragma once

#include "harness/object_name.h"
#include "harness/runtime.h"
#include "harness/script.h"
#include "harness/scripted_run.h"
#include "harness/watch.h"

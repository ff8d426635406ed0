// Scene data: scene and prefab files (JSON) read, checked in full and built into a World.
//
//   SceneFiles files(assetsRoot());                 // scenes/<Name>.json, prefabs/*.json
//   world.setSceneSource(&files);
//   world.loadSceneNow("Loading");                  // throws SceneLoadError; the old scene stays
//   catch (const SceneLoadError& e) { e.error().code; e.error().message(); }
//
// Rules:
// - Preparing a scene does every check and touches no World; building a prepared scene
//   cannot fail (scene_loader.h).
// - Files go through the engine's one JSON reader (core/json_reader.h), so a refusal reads as
//   every data file's does: "scenes/Glass.json: line 12, column 30: object 'row3': field
//   'tint': ...", with a LoadErrorCode for tests (load_error.h).
// - The file format is in docs/scene-format.md.
//
// Module shape: this header is the manual; the public headers sit beside it; private code and
// its headers live in src/, which only this module includes.
#pragma once

#include "data/load_error.h"
#include "data/scene_loader.h"

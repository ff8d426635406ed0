// The render module: draws a World with OpenGL 3.3 core (shaders kept inside the
// OpenGL ES 3.0 subset): the lists the view, fx and UI systems keep, and nothing else.
// The only code of the project that includes GL.
//
//   // with a GL context current (platform/sdl/window.h makes one)
//   Renderer r;                                  // throws RenderError without GL 3.3
//   r.draw(world, 1280, 720);                    // scene, particles, 3D text, UI
//   std::vector<uint8_t> rgba = r.readPixels(1280, 720);
//   writePng("shot.png", 1280, 720, rgba);
//
// Rules: the renderer reads the view system's renderers and ground query, the fx
// system's emitters and the UI system's draw list and text meshes; it installs
// nothing and builds on core, view, fx and ui alone. Its passes (src/): the scene
// (gather and cull, sort, submit), 3D text, then the UI and the debug lines.
//
// What is where: renderer.h (the Renderer), image_file.h (PNG writing). Shape sizes, figure
// structure and sprite names are in docs/desktop.md.
#pragma once

#include "render/image_file.h"
#include "render/renderer.h"

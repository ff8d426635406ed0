// Renderer: draws one frame of a World into the current GL framebuffer.
//
//   Renderer r({.fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
//   r.setDebugLines({"16.6 ms"});                // the F3 overlay; empty hides it
//   r.draw(world, drawableW, drawableH);
//
// What a frame holds, in order:
// - Sky: the main camera's background colour (Camera::main(); without a camera only the
//   UI is drawn over a dark grey).
// - Shapes: every drawn MeshRenderer (mesh_renderer.h), instanced per shape, level of
//   detail and texture; opaque first (near to far in each batch, so that hidden parts
//   are not shaded), then see-through ones back to front. Material
//   colour, optional texture (projected from world space, so scaled floors tile instead
//   of stretching), emissive materials unlit. One directional light (Light::main(), else
//   a default sun) plus its ambient; distance fog from the camera's fogDensity/fogColor.
// - Blob shadows under renderers with castShadow, on the surface the view system's
//   ground query gives (ViewSystem::groundBelow: a physics ray when physics is installed,
//   else the y = 0 ground).
// - Particles as camera-facing soft discs; TextMesh labels as world-space text.
// - The UI (UiSystem::drawList) canvas by canvas: images (sprite file
//   textures/<name>.png, or the built-in round shapes, or a plain rect; fill amounts),
//   raw images, text in DejaVu Sans (bold when asked), joystick ring and knob.
//   The platform's ads and notices are widgets of its overlay canvas (platform/overlay.h).
// - The debug lines.
// Limits: one light; no real shadow maps; glyphs cover Latin-1 (others draw as '?').
// An unknown material name draws magenta and logs once; a missing sprite file logs once
// and draws its colour as a plain rect.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ft {

class World;

class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RenderOptions {
  std::filesystem::path fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::filesystem::path boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  bool gles = false;  // the context is OpenGL ES 3.0: shaders get the ES header
};

struct RenderStats {
  int instances = 0;  // shapes drawn this frame
  int drawCalls = 0;
  long triangles = 0;
  int particles = 0;
  int uiItems = 0;
};

class Renderer {
 public:
  // Needs a current GL 3.3 core (or ES 3.0) context; throws RenderError otherwise.
  explicit Renderer(RenderOptions options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // prepare() then submit().
  void draw(World& world, int width, int height);
  // A frame in two halves, so that the window can present the previous frame between
  // them while a software rasterizer's workers finish it:
  //   r.prepare(world, w, h);   // what to draw, from the world (no GL call draws yet)
  //   window.swap();            // the frame before
  //   r.submit();               // the prepared frame's draws, handed to the GL at once
  // The world may change after prepare(): submit() uses only what prepare() took.
  // At most one frame waits in the GL behind the one being drawn: submit() first waits
  // for the frame before the last (without a window that presents, nothing else would
  // hold the queue of frames, and its memory, from growing).
  void prepare(World& world, int width, int height);
  void submit();
  void setDebugLines(std::vector<std::string> lines);
  // The framebuffer just drawn, RGBA rows from the top.
  std::vector<uint8_t> readPixels(int width, int height) const;
  const RenderStats& stats() const;
  // Width in pixels of one line of text as drawn (UiSystem::setTextMeasure takes it).
  float textWidth(std::string_view text, float sizePx, bool bold) const;
  // False when the TrueType font could not be opened (text is then not drawn).
  bool hasFont() const;
  // "OpenGL 4.5 (Core Profile) Mesa ... / llvmpipe ..."
  std::string glDescription() const;
  // True on a software rasterizer (Mesa's llvmpipe, softpipe): there a swap waits for the
  // whole frame, and presenting the frame before between prepare() and submit() keeps
  // its workers busy. A GPU driver queues frames itself; that order would only add a
  // frame of latency there.
  bool softwareGl() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ft

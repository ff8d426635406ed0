/*
 * Draws a frame of a world in two halves. prepare() reads the world and the main camera into the
 * passes' lists; submit() issues the draws from them: solid shapes, 3D text, particles, then the
 * UI on top. The passes share one RenderContext, whose stats prepare() resets and the draws add
 * to. submit() uses the size and camera flag that prepare() stored, so prepare() must come first
 * in each frame.
 */
#include "render/renderer.h"

#include "core/world.h"
#include "render_context.h"
#include "scene_pass.h"
#include "text3d_pass.h"
#include "ui_pass.h"
#include "view/camera.h"

namespace ft {

using namespace render_detail;

struct Renderer::Impl {
  explicit Impl(RenderOptions o) : ctx(std::move(o)), scene(ctx), text3d(ctx), ui(ctx) {}
  // Must stay declared before the passes, which are constructed from it; members are destroyed in
  // reverse order, so it outlives them.
  RenderContext ctx;
  ScenePass scene;
  Text3dPass text3d;
  UiPass ui;
  std::vector<std::string> debug;
  int width = 0, height = 0;
  bool hasCamera = false;   // the prepared frame has one
  GLsync inFlight[2] = {};  // fences of the last two submitted frames
};

Renderer::Renderer(RenderOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Renderer::~Renderer() {
  for (GLsync& f : impl_->inFlight)
    if (f) glDeleteSync(f);
}

void Renderer::draw(World& world, int width, int height) {
  prepare(world, width, height);
  submit();
}

void Renderer::prepare(World& world, int width, int height) {
  Impl& I = *impl_;
  I.ctx.stats() = {};
  I.ctx.setScreen({static_cast<float>(width), static_cast<float>(height)});
  I.width = width;
  I.height = height;
  Camera* cam = Camera::main();
  I.hasCamera = cam != nullptr;
  if (cam) {
    I.scene.prepare(world, *cam, width, height);
    I.text3d.prepare(world, I.scene.cull());
  }
  I.ui.drawList(world);
  I.ui.debugLines(I.debug);
}

void Renderer::submit() {
  Impl& I = *impl_;
  // Keeps at most two frames queued: the first two calls find no fence here, and the third waits
  // until frame 1 is finished.
  if (GLsync& oldest = I.inFlight[0]) {
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(oldest);
  }
  glViewport(0, 0, I.width, I.height);
  if (I.hasCamera) {
    // This clears the targets and leaves depth writes off for what follows. submitParticles()
    // turns them back on, even when there are no particles, and must run last of the three: the
    // next frame's depth clear has no effect while depth writes are off.
    I.scene.submitSolid();
    I.text3d.submit();
    I.scene.submitParticles();
  } else {
    glClearColor(0.12f, 0.12f, 0.14f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  I.ui.flush(I.width, I.height);
  glBindVertexArray(0);
  I.inFlight[0] = I.inFlight[1];
  I.inFlight[1] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // the workers start on the frame's last draws now, not at the swap
}

void Renderer::setDebugLines(std::vector<std::string> lines) {
  impl_->debug = std::move(lines);
}

std::vector<uint8_t> Renderer::readPixels(int width, int height) const {
  std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL rows run from the bottom; files and tests read from the top. Alpha is opaque.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> out(px.size());
  // With height 3, output row 0 copies GL row 2, row 1 copies row 1 and row 2 copies row 0.
  for (int y = 0; y < height; ++y)
    std::copy_n(px.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(height - 1 - y) * rowBytes),
                rowBytes, out.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * rowBytes));
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

const RenderStats& Renderer::stats() const {
  return impl_->ctx.stats();
}

float Renderer::textWidth(std::string_view text, float sizePx, bool bold) const {
  return impl_->ui.textWidth(text, sizePx, bold);
}

bool Renderer::hasFont() const {
  return impl_->ctx.fontOk();
}

std::string Renderer::glDescription() const {
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return "OpenGL " + str(GL_VERSION) + " / " + str(GL_RENDERER);
}

bool Renderer::softwareGl() const {
  const GLubyte* s = glGetString(GL_RENDERER);
  if (!s) return false;
  const std::string r(reinterpret_cast<const char*>(s));
  for (const char* name : {"llvmpipe", "softpipe", "swrast"})
    if (r.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace ft

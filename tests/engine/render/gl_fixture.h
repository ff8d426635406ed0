// One hidden 1280x720 window with a GL context for all picture tests, on SDL's offscreen
// driver (Mesa's software renderer, no X server) unless SDL_VIDEODRIVER says otherwise.
// A machine whose SDL has no video at all reports the tests skipped with the reason; a
// video driver that starts but cannot give a GL 3.3 context fails them.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/assets.h"
#include "harness/runtime.h"
#include "platform/sdl/window.h"
#include "render/render.h"
#include "ui/ui_system.h"

namespace ft::test {

struct Gl {
  std::unique_ptr<SdlWindow> window;
  std::string skipReason, failure;
  static Gl& get() {
    static Gl g = [] {
      Gl x;
      if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        x.skipReason = std::string("no video driver: ") + SDL_GetError();
        return x;
      }
      WindowOptions o;
      o.hidden = true;
      o.vsync = false;
      std::string err;
      x.window = SdlWindow::open(o, &err);
      if (!x.window) x.failure = "the offscreen driver gave no GL context: " + err;
      return x;
    }();
    return g;
  }
};

struct Pixel {
  int r, g, b;
};

class Picture : public ::testing::Test {
 protected:
  void SetUp() override {
    Gl& gl = Gl::get();
    if (!gl.skipReason.empty()) GTEST_SKIP() << gl.skipReason;
    ASSERT_TRUE(gl.failure.empty()) << gl.failure;
    RuntimeOptions ro;
    ro.assets = FT_TEST_DATA;
    rt = std::make_unique<Runtime>(ro);
    rt->world().setScreenSize({static_cast<float>(w()), static_cast<float>(h())});
    RenderOptions rop;
    rop.gles = gl.window->gles();
    renderer = std::make_unique<Renderer>(rop);
    // As the desktop player does: layouts that hug their text measure it with the font.
    rt->world().system<UiSystem>()->setTextMeasure(
        [r = renderer.get()](std::string_view t, float px, bool bold) {
          return r->textWidth(t, px, bold);
        });
  }
  void TearDown() override {
    if (rt) rt->world().system<UiSystem>()->setTextMeasure({});
    renderer.reset();
    rt.reset();
  }
  int w() const { return Gl::get().window->drawableWidth(); }
  int h() const { return Gl::get().window->drawableHeight(); }
  // Steps the world and draws one frame; returns its pixels.
  const std::vector<uint8_t>& frame(int steps = 1) {
    rt->frames(steps);
    renderer->draw(rt->world(), w(), h());
    pixels = renderer->readPixels(w(), h());
    return pixels;
  }
  Pixel at(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w()) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  std::unique_ptr<Runtime> rt;
  std::unique_ptr<Renderer> renderer;
  std::vector<uint8_t> pixels;
};

}  // namespace ft::test

/*
 * Passes clipboard and URL calls on to SDL, turning its zero for success into true;
 * plugSdlServices hands both to a Platform.
 */
#include "platform/sdl/services.h"

#include <SDL2/SDL.h>

#include <memory>

#include "platform/platform.h"

namespace ft {

bool SdlClipboard::setText(std::string_view text) {
  // A string_view need not end in a null, so it is copied first.
  return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

std::string SdlClipboard::text() const {
  char* t = SDL_GetClipboardText();
  std::string s = t ? t : "";
  // SDL allocates the text for the caller, who must free it.
  SDL_free(t);
  return s;
}

bool sdlOpenUrl(const std::string& url) {
  return SDL_OpenURL(url.c_str()) == 0;
}

void plugSdlServices(Platform& p) {
  p.setClipboard(std::make_unique<SdlClipboard>());
  p.setUrlOpener(sdlOpenUrl);
}

}  // namespace ft

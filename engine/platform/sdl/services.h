// The desktop's device services for the headless Platform: SDL's clipboard and
// SDL_OpenURL (the system browser).
//
//   plugSdlServices(*world.system<Platform>());   // after installPlatform
#pragma once

#include <string>
#include <string_view>

#include "platform/clipboard.h"

namespace ft {

class Platform;

class SdlClipboard : public Clipboard {
 public:
  bool setText(std::string_view text) override;
  std::string text() const override;
};

// Opens the address with the system's handler; false when SDL could not.
bool sdlOpenUrl(const std::string& url);

void plugSdlServices(Platform& p);

}  // namespace ft

#include "autoplay.h"

#include "redlight/autoplay_redlight.h"

namespace ft {

void installAutoplay(World& w, std::function<void(const std::string&)> print) {
  installRedLightAutoplay(w, print);
}

}  // namespace ft

// The built-in player of --autoplay: each mini-game's autoplayer, side by side. Each
// acts only while its own round manager is alive and prints one line per outcome. A
// full-screen ad is closed once its countdown is over.
#pragma once

#include <functional>
#include <string>

namespace ft {

class World;

void installAutoplay(World& w, std::function<void(const std::string&)> print = {});

}  // namespace ft

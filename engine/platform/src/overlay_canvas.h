// Builds the platform's overlay canvas and keeps it in step (see platform/overlay.h).
#pragma once

#include <map>
#include <string>

#include "core/ref.h"

namespace ft {

class Button;
class Canvas;
class GameObject;
class Image;
class Platform;
class Text;
class UIRect;
class World;

class OverlayCanvas {
 public:
  OverlayCanvas(World& w, Platform& p) : world_(w), platform_(p) {}
  // Shows what the network and the notices hold now.
  void sync();

 private:
  struct Banner {
    Ref<GameObject> object;
    Ref<Image> background;
  };
  struct Ad {
    Ref<GameObject> object, panel;
    Ref<Text> title, countdown;
    Ref<Image> panelImage, barFill;
    Ref<Button> close;
  };
  struct NoticeView {
    Ref<GameObject> object;
    Ref<UIRect> rect;
    Ref<Image> image;
    Ref<Text> text;
  };

  bool build();
  Banner makeBanner(const std::string& unit);
  void makeAd();
  void makeNotice();
  bool syncBanners(float refWidth);
  void syncAd(float refWidth);
  void syncNotice(bool bottomBanner);

  World& world_;
  Platform& platform_;
  Ref<GameObject> root_, banners_;
  Ref<Canvas> canvas_;
  std::map<std::string, Banner> bannerViews_;
  Ad ad_;
  NoticeView notice_;
};

}  // namespace ft

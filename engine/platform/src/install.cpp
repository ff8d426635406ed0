/*
 * Adds the Platform system to a world, or updates the one already there with the options that are
 * set.
 */
#include "core/assets.h"
#include "platform/platform.h"

namespace ft {

Platform& installPlatform(World& world, PlatformOptions o) {
  Platform* p = world.system<Platform>();
  // Worked out before the branches because both move parts of o away. Warnings are then logged
  // once for each newly loaded set of settings.
  bool newSettings = !p || o.settings || o.userSettings;
  if (!p) {
    p = &world.addSystem<Platform>(world, std::move(o));
  } else {
    if (newSettings)
      p->setSettings(o.settings ? std::move(*o.settings)
                                : Settings::load(assetsRoot(), o.userSettings));
    if (o.ads) p->setAdNetwork(std::move(o.ads));
    if (o.opener) p->setUrlOpener(std::move(o.opener));
    if (o.clipboard) p->setClipboard(std::move(o.clipboard));
  }
  if (newSettings)
    for (const std::string& w : p->settings().warnings()) world.logHub().write(w);
  return *p;
}

}  // namespace ft

/*
 * Registers the component types of the engine's modules and installs their systems into a World,
 * with silent audio and a fake ad network under the default options.
 */
#include "anim/anim_system.h"
#include "audio/audio.h"
#include "core/reflect.h"
#include "core/world.h"
#include "fx/fx.h"
#include "harness/runtime.h"
#include "physics/physics.h"
#include "platform/fake_ad_network.h"
#include "platform/platform.h"
#include "ui/ui.h"
#include "view/view.h"

namespace ft {

void registerEngineTypes(TypeRegistry& r) {
  registerCoreTypes(r);
  registerViewTypes(r);
  registerUiTypes(r);
  registerPhysicsTypes(r);
  registerAnimTypes(r);
  registerAudioTypes(r);
  registerFxTypes(r);
}

void installHeadlessEngine(World& w, const RuntimeOptions& o) {
  // The order the systems run in is their SystemOrder, not this one.
  installView(w);
  installUi(w);
  installPhysics(w);
  installAnim(w);
  installAudio(w, o.deviceAudio ? AudioBackendKind::Device : AudioBackendKind::Silent);
  installFx(w);
  PlatformOptions p;
  p.userSettings = o.userSettings;
  // For simulated ads p.ads is left as PlatformOptions made it. The network is held by unique_ptr,
  // hence the move into installPlatform.
  if (o.ads == RuntimeOptions::Ads::Fake) p.ads = std::make_unique<FakeAdNetwork>();
  installPlatform(w, std::move(p));
}

}  // namespace ft

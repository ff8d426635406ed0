#include "decor/gif_anim.h"

#include "core/game_object.h"
#include "core/log.h"
#include "core/reflect.h"
#include "ui/graphics.h"

namespace ft {

namespace {
constexpr double kFrameSeconds = 0.25;
}  // namespace

void GIF_Anim::Awake() {
  if (!gameObject().getComponent<RawImage>())
    log("GIF_Anim on \"" + gameObject().name() + "\": the object has no RawImage to animate");
}

void GIF_Anim::OnEnable() {
  temp_id = 0;
  startRoutine(Wait_For_Anim());
}

void GIF_Anim::OnDisable() {
  // Switching only the component off leaves its routines running; without this a
  // switch off and on would run two loops at once.
  stopAllRoutines();
}

Routine GIF_Anim::Wait_For_Anim() {
  co_await wait(kFrameSeconds);
  // A negative index (from scene data) wraps like one past the end.
  if (temp_id >= 0 && static_cast<size_t>(temp_id) < All_Anim_img.size()) {
    if (RawImage* image = gameObject().getComponent<RawImage>())
      image->texture = All_Anim_img[static_cast<size_t>(temp_id)];
    ++temp_id;
  } else {
    temp_id = 0;  // the wrap takes a tick of its own
  }
  startRoutine(Wait_For_Anim());
}

void registerGifAnim(TypeRegistry& r) {
  r.add<GIF_Anim>("GIF_Anim")
      .field("All_Anim_img", &GIF_Anim::All_Anim_img)
      .field("temp_id", &GIF_Anim::temp_id);
}

}  // namespace ft

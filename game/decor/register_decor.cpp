/*
 * Passes the one registry to the register function of each decorative behaviour.
 */
#include "decor/register_decor.h"

#include "decor/gif_anim.h"
#include "decor/pe_destory_timed.h"
#include "decor/rotate_obj_z.h"

namespace ft {

void registerDecor(TypeRegistry& r) {
  registerGifAnim(r);
  registerRotateObjZ(r);
  registerPEDestoryTimed(r);
}

}  // namespace ft

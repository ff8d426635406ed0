#include "glass/autoplay_glass.h"

#include <algorithm>
#include <map>
#include <vector>

#include "glass/break_glass.h"
#include "glass/bridge_player.h"
#include "glass/glass_game_manager.h"
#include "glass/glass_random_set.h"
#include "ui/button.h"

namespace ft {

namespace {

// A person takes a moment after landing before the next tap.
constexpr double kSettleSeconds = 0.45;
// A row counts as ahead once its centre is this far past the jumper.
constexpr float kAhead = 0.8f;
// A careless round's wrong jump comes at one of the first rows.
constexpr int kSlipRows = 10;

using glass::BreakGlass;
using glass::Glass_Random_Set;
using glass::Player;

class GlassAutoplay : public RoundAutoplay {
 public:
  GlassAutoplay(World& w, AutoplayConfig c) : RoundAutoplay(w, std::move(c), "Glass") {}

 protected:
  RoundManager* manager() override { return Glass_GameManager::instance.get(); }
  const char* startOperation() const override { return "BT_TAP_TO_Start"; }

  void onSceneBegin(RoundManager& /*m*/) override {
    safe_.clear();
    landedAt_ = -1;
    jumps_ = 0;
    slipAt_ = drawSlip(kSlipRows);
  }

  void idle(RoundManager& /*m*/) override { watchHint(); }

  void play(RoundManager& /*m*/) override {
    watchHint();
    Player* p = world().findObjectOfType<Player>();
    if (!p || !p->ISGAME_Running || !p->IsGrounded) {
      landedAt_ = -1;
      return;
    }
    if (landedAt_ < 0) landedAt_ = now();
    if (now() - landedAt_ < kSettleSeconds) return;
    landedAt_ = -1;
    const float z = p->transform().position().z;
    bool left;
    if (const Glass_Random_Set* row = nextRow(z)) {
      const auto it = safe_.find(row);
      left = it == safe_.end() || it->second == 0;
      if (jumps_ == slipAt_) left = !left;
    } else {
      // Past the last row: straight on to the far platform (no sideways push).
      left = p->PlayerDirection != glass::Direction::right;
    }
    press(left ? "BT_Left_Move" : "BT_Right_Move", *p);
    ++jumps_;
  }

 private:
  // Notes which panel of each row shows its highlight right now.
  void watchHint() {
    for (Glass_Random_Set* row : rows())
      for (size_t i = 0; i < row->Glass_Obj.size() && i < 2; ++i) {
        GameObject* panel = row->Glass_Obj[i].get();
        auto* g = panel ? panel->getComponent<BreakGlass>() : nullptr;
        if (g && g->BlinkGlass && g->BlinkGlass->activeInHierarchy())
          safe_[row] = static_cast<int>(i);
      }
  }

  std::vector<Glass_Random_Set*> rows() {
    std::vector<Glass_Random_Set*> out;
    for (GameObject* o : world().objects())
      if (auto* r = o->getComponent<Glass_Random_Set>()) out.push_back(r);
    return out;
  }

  const Glass_Random_Set* nextRow(float z) {
    const Glass_Random_Set* best = nullptr;
    float bestZ = 0;
    for (Glass_Random_Set* r : rows()) {
      const float rz = r->transform().position().z;
      if (rz > z + kAhead && (!best || rz < bestZ)) {
        best = r;
        bestZ = rz;
      }
    }
    return best;
  }

  // Presses the on-screen jump button, or calls the command when the scene has none.
  void press(const char* op, Player& p) {
    for (GameObject* o : world().objects())
      if (auto* b = o->getComponent<Button>(); b && o->activeInHierarchy())
        for (const std::string& c : b->calls)
          if (c.find(op) != std::string::npos) {
            b->press();
            return;
          }
    if (op[3] == 'L')
      p.BT_Left_Move();
    else
      p.BT_Right_Move();
  }

  std::map<const Glass_Random_Set*, int> safe_;
  double landedAt_ = -1;
  int jumps_ = 0, slipAt_ = -1;
};

}  // namespace

void installGlassAutoplay(World& w, AutoplayConfig config) {
  installRoundAutoplay<GlassAutoplay>(w, std::move(config));
}

}  // namespace ft

// Lookups by type give what a dynamic_cast gives, whatever mix of concrete types was
// asked about before (the answers are remembered per concrete type).
#include <gtest/gtest.h>

#include <utility>

#include "core/world.h"

namespace ft::test {
namespace {

class Shape : public Behaviour {};
class Round : public Shape {};
class Other : public Behaviour {};
// Many unrelated concrete types, more than the memo has slots, so slots are shared.
template <int N>
class Filler : public Component {};
template <int N>
class FillerShape : public Shape {};

template <int... N>
void addFillers(GameObject& o, std::integer_sequence<int, N...>) {
  (o.addComponent<Filler<N>>(), ...);
  (o.addComponent<FillerShape<N>>(), ...);
}

TEST(ComponentLookup, ByTypeMatchesTheCastForEveryConcreteType) {
  World w;
  w.logHub().setEcho(false);
  GameObject& many = w.createObject("many");
  addFillers(many, std::make_integer_sequence<int, 40>{});
  GameObject& round = w.createObject("round");
  Round* r = round.addComponent<Round>();
  GameObject& other = w.createObject("other");
  Other* x = other.addComponent<Other>();

  // Twice over, so the second pass reads remembered answers.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(many.getComponents<Shape>().size(), 40u);
    EXPECT_EQ(many.getComponents<Behaviour>().size(), 40u);
    EXPECT_EQ(many.getComponents<Component>().size(), many.components().size());
    EXPECT_EQ(many.getComponent<Round>(), nullptr);
    EXPECT_NE(many.getComponent<Filler<39>>(), nullptr);
    EXPECT_EQ(many.getComponent<FillerShape<7>>(),
              dynamic_cast<FillerShape<7>*>(many.getComponents<Shape>()[7]));
    EXPECT_EQ(round.getComponent<Shape>(), r);
    EXPECT_EQ(round.getComponent<Behaviour>(), r);
    EXPECT_EQ(round.getComponent<Round>(), r);
    EXPECT_EQ(round.getComponent<Other>(), nullptr);
    EXPECT_EQ(other.getComponent<Shape>(), nullptr);
    EXPECT_EQ(other.getComponent<Behaviour>(), x);
  }
}

}  // namespace
}  // namespace ft::test

// The ground under blob shadows, answered by a physics ray for the view system.
#pragma once

namespace ft {

class World;

// Plugs the query into the world's ViewSystem (adding that system when it is missing).
void plugGroundQuery(World& w);

}  // namespace ft

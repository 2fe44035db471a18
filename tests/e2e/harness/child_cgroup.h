// A cgroup of the test's own for its children, killed when the test's process ends.
#pragma once

namespace e2e {

// Whether the children, and whatever they start, live in a cgroup of the test's own, which is
// killed when the test's process ends, however it ends. Where the test may not make one (an
// ordinary user's, a system without the unified hierarchy), the parent-death signal alone ends
// them, and a daemon that leaves its parent (a session bus) outlives a killed test.
bool children_in_a_cgroup_of_their_own();

// The cgroup's cgroup.procs, opened for a child to enter by writing "0"; -1 where there is none.
int children_cgroup();

}  // namespace e2e

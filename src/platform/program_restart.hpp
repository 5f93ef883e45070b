#pragma once
// Starting the program again as a new process: the successor is this
// executable with this process's arguments, told through the environment to
// wait until this process has ended (and let go of the single-instance
// guard) before it starts.
#include "base/result.hpp"

namespace vq::platform {

// Spawns the successor; an error when it could not be started.
Status spawn_successor();

// In a successor: waits (up to a limit) until the predecessor has ended.
// Does nothing in a program started any other way.
void wait_for_predecessor();

}  // namespace vq::platform

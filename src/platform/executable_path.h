#pragma once

#include "platform/user_dirs.h"

// The absolute path of the running program's own executable, or an error when
// the platform cannot tell it.
PathResult ownExecutablePath();

#pragma once

#include "base/ShortString.h"

namespace app {

// The n-th (from 1) command-line parameter that does not begin with "-"; empty when there
// are fewer. Dash options are skipped and have no other meaning, up to a "--": every
// parameter after it counts, whatever it begins with.
base::String NthArgument(int n);

} // namespace app

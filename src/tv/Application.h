#pragma once

// TApplication is declared beside TProgram, whose loop it shares.
#include "tv/Program.h"

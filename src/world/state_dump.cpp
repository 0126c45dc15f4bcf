#include "world/state_dump.h"

std::string DumpLandscapeState() { return {}; }

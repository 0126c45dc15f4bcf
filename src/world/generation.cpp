#include "world/generation.h"

void GenerateLandscape(int32_t, bool) {} // stub until generation lands

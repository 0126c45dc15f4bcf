#include "engine/raster.h"

void DrawPolygon(int, const uint8_t*, FrameBuffer&, const Scene&) {}

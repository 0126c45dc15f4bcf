#include "engine/pick.h"

void PickPolygon(int32_t, int32_t, int32_t& id, int32_t& face, const Scene&) { id = face = -1; }
bool PointInTriangle(float, float, float, float, float, float, float, float) { return false; }
void DrawLine(int32_t, int32_t, int32_t, int32_t, uint8_t, FrameBuffer&) {}
void PlotPixel(int32_t, int32_t, uint8_t, FrameBuffer&) {}
bool KeyDown(int) { return false; }

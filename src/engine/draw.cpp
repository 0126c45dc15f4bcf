#include "engine/draw.h"

void AddLight(int32_t, int32_t, int32_t, int32_t, Scene&) {}
void DrawModel(const Model3D&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
               Scene&) {}
void RenderScene(Scene&, FrameBuffer&) {}
int32_t ShadeLevel(const Scene&, const ScreenPolygon&) { return 0; }

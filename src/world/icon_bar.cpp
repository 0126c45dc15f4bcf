#include "world/icon_bar.h"

void DrawCrosshair() {}
void DrawMap() {}
void MapLine(int, int, int, int, uint8_t) {}
void RunIconBar(bool, int) {}
int CrosshairArm(int) { return 2; }
int MapScale(int) { return 2; }

#pragma once
#include <cstdint>

#include "world/pick_ids.h"
#include "world/steps.h"

struct EyePass;
class PaintDrawing;

// turnSpeed and drainPeriod (ms) for a difficulty of 1, 2 or 3.
int32_t TurnSpeedFor(int32_t difficulty);
uint32_t DrainPeriodFor(int32_t difficulty);

// Empties and refills EnemyList and MeanieList from LandGrid, in scan order.
void RebuildWatcherLists();

// One frame of play: the rules in their order, then (when draw is set) the
// view, into the paint's frame buffers.
Steps GameFrame(PaintDrawing& paint, bool draw);
// The world view of one eye (sky, landscape, objects).
void DrawWorldView(const EyePass& eye, int32_t lamp);

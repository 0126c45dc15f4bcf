#pragma once
// Model drawing: listing faces, lighting, sorting and rendering a frame.
#include "engine/scene.h"

// Orders keys[lo..hi] farthest first with the engine's quicksort; equal
// depths end in the order its partitioning leaves them, which decides which
// of two equally far polygons covers the other.
void SortDepthKeys(SortKey* keys, int32_t lo, int32_t hi);

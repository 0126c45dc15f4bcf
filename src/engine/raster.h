#pragma once
// Scan conversion of one listed triangle into a frame buffer.
#include "engine/scene.h"

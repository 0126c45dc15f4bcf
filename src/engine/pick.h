#pragma once
// Picking, overlay lines and held-key polling.
#include "engine/scene.h"

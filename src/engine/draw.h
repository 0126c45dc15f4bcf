#pragma once
// Model drawing: listing faces, lighting, sorting and rendering a frame.
#include "engine/scene.h"

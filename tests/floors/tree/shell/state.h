#pragma once
#include "engine/frame.h"
#include "world/rules.h"

#pragma once
#include "world/rules.h"
#include "engine/frame.h"

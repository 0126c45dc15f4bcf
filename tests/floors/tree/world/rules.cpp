#include "world/rules.h"
#include "engine/frame.h"
#include "headless/host.h"

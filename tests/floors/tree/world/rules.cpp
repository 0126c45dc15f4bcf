#include "engine/frame.h"
#include "world/rules.h"
#include "headless/host.h"

#include "shell/state.h"
#include "world/rules.h"

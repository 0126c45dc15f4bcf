#include "headless/host.h"
#include "shell/state.h"

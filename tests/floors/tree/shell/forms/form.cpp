#include "shell/state.h"
#include "headless/host.h"

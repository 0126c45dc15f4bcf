#pragma once
#include "shell/state.h"

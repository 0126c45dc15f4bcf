#include "world/actions.h"

void ProcessAction() {} // stub until the actions land

/*
 * Resets the clock, then uninstalls the host without destroying it.
 */
#include "platform/platform_state.h"

#include "platform/clock.h"
#include "platform/host.h"

void ResetPlatformState() {
    ResetClock();
    SetHost(nullptr);
}

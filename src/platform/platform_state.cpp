/*
 * Resets keys, clock and host, which otherwise outlive a run.
 */
#include "platform/platform_state.h"

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/key_state.h"

void ResetPlatformState() {
    ReleaseAllKeys();
    ResetClock();
    SetHost(nullptr);
}

#pragma once

// Puts the platform floor back as the program finds it when it starts: the
// real clock with no filter on it, no host installed.
void ResetPlatformState();

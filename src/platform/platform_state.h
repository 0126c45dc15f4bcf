#pragma once

// Puts the platform floor back as the program finds it when it starts: no key
// held or latched, the real clock, no host installed.
void ResetPlatformState();

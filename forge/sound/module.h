#pragma once
#include <cstdint>
#include <vector>

// The title music: a four-channel ProTracker module ("M.K.") of our own,
// with its own synthesised instruments.
std::vector<uint8_t> MakeIntroModule();

#include "audio/audio_state.h"

namespace {
bool Enabled = true;
} // namespace

const bool& SoundEnabled = Enabled;

void SetSoundEnabled(bool on) {
    Enabled = on;
}

#include "audio/audio_state.h"

namespace {
// The "Sound" setting.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
bool Enabled = true;
} // namespace

const bool& SoundEnabled = Enabled;

void SetSoundEnabled(bool on) {
    Enabled = on;
}

/*
 * Defines the switch PlayEffect checks before starting a sound; it begins on.
 */
#include "audio/audio_state.h"

bool SoundEnabled = true;

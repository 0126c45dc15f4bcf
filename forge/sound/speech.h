#pragma once
#include <string>

#include "sound/synth.h"

// Speaks a fixed phrase with espeak-ng (one voice, fixed parameters) and
// returns it at the synthesiser's rate. False when espeak-ng is missing or
// fails; the caller then plays a jingle instead.
bool Speak(const std::string& phrase, synth::Signal& out);

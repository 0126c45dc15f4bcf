#pragma once
// Instruments shared by the announcements and the landscape loops: each
// adds one note into a signal, wrapping round its end when asked.
#include "sound/synth.h"

namespace synth {
// A struck bell: two-operator FM whose brightness dies away.
void AddBell(Signal& s, double at, double hz, double length, float gain, bool wrap = false);
// A soft brass or string chord voice: detuned saws through a closing filter.
void AddBrass(Signal& s, double at, double hz, double length, float gain, bool wrap = false);
// A slow pad: detuned saws, dark, swelling in and out.
void AddPad(Signal& s, double at, double hz, double length, float gain, bool wrap = false);
// A round bass note.
void AddBass(Signal& s, double at, double hz, double length, float gain, bool wrap = false);
// Drums.
void AddKick(Signal& s, double at, float gain, bool wrap = false);
void AddSnare(Signal& s, double at, float gain, uint32_t seed, bool wrap = false);
void AddHat(Signal& s, double at, float gain, uint32_t seed, bool wrap = false);
} // namespace synth

#pragma once

// The state the sound floor shares with the floors above it, declared once.

// The "Sound" setting: when off, no effect starts.
extern bool SoundEnabled;

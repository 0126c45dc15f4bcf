#pragma once
// The eye's heading and pitch, set by the world's own rules alone (the
// generation, the actions' sequences, turning.cpp); everything above the
// world turns the player through turning.h. floors.py keeps this header
// inside the world.
void SetHeading(float heading);
void SetPitch(float pitch);

#pragma once
// Anaglyph mode: every screen is drawn twice into brightness levels 0..15 and
// the paint routine packs the eyes into one byte (first eye low nibble, second
// eye high nibble); the palette built here shows each byte as the mix.

// Builds the brightness shade tables and the mixed palette for red/green
// (false) or red/blue (true) and puts it on the display.
void BuildStereoPalette(bool redBlue);
// Back to the normal colours; nothing happens while the mode is off.
void RestoreNormalPalettes();

// The three items of the stereoscopic menu; the menu and the settings file
// choose through this alone.
enum class StereoMode { RedGreen, RedBlue, Off };
void SelectStereo(StereoMode mode);

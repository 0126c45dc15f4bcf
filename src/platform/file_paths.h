#pragma once
#include <string>

// Data files are named the Windows way ("3DO\Robot.3DO", upper-cased names from
// Texture.Def). This turns such a name into a path that exists here: backslashes
// become slashes and each component that is missing under its exact name is
// matched without regard to case. A name that matches nothing comes back with
// only its slashes changed, so the caller's "missing file" message names it.
std::string ResolvePath(const std::string& name);

// Reads a whole file; false if it cannot be opened or read.
bool ReadWholeFile(const std::string& name, std::string& out);

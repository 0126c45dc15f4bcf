#include "forge.h"
// Stub until the sound makers land.
void ForgeSounds(const std::filesystem::path&) {}
void ForgeMusic(const std::filesystem::path&) {}

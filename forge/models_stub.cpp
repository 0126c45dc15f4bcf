#include "forge.h"
// Stubs until the real makers land; each maker replaces its own stub file.
void ForgeModels(const std::filesystem::path&) {}
void ForgeImages(const std::filesystem::path&) {}
void ForgeDocuments(const std::filesystem::path&) {}

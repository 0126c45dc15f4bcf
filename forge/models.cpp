#include "forge.h"
void ForgeModels(const std::filesystem::path&) {}

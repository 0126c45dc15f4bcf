#include "forge.h"
void ForgeDocuments(const std::filesystem::path&) {}

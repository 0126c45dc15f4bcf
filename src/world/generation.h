#pragma once
#include <cstdint>

// Every landscape comes from its number alone: the number plus SeedOffset
// seeds the random generator, and the draws that follow shape it. The access
// code of a landscape is the first draw of the same seeded sequence.
constexpr uint32_t SeedOffset = 0x5A17u;
// Codes are below this bound, so they have at most eight digits.
constexpr int32_t CodeBound = 100000000;
// Landscape 0 has a fixed code; it is also what a fresh settings file holds.
constexpr int32_t FirstLevelCode = 0;

// Builds landscape `number` in full: terrain, objects, enemies, the player's
// start. A game landscape also becomes CurrentLevel and may raise
// HighestLevel; the title's backdrop (isGame false) leaves both alone.
void GenerateLandscape(int32_t number, bool isGame);
// Derives the land colours of ColourScheme for the texture setting and
// recolours every square.
void ApplyLandColours();
// The access code of a landscape. Re-seeds RandomState.
int32_t LevelCode(int32_t number);

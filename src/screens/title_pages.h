#pragma once
// The attract cycle: the title panorama and the three documentation pages.
#include <cstdint>

// The documentation pages' animation. Their entry starts it from these
// values, with DocStart at the tick of the entry.
struct DocPagesState {
    uint32_t DocStart = 0; // tick of the pages' start
    int32_t DocPageX = 0, DocPageY = 0, DocPageZ = 3000, DocPageYaw = 98304, DocPageRoll = 0;
    int32_t DocItemX = -5000; // x offset of the page's illustration
    bool operator==(const DocPagesState&) const = default;
};
// Written by title_pages.cpp alone, in the pages' entry and renderer.
extern const DocPagesState& DocPages;
void ResetDocPages(); // as a fresh program has it

constexpr float TitleHeadingEnd = 32700; // the panorama hands over to the pages here
constexpr int32_t DocPageTime = 13000;   // ms per page
constexpr int DocPageCount = 3;

#pragma once
// The attract cycle: the title panorama and the three documentation pages.
#include <cstdint>

// The documentation pages' animation, set by their entry.
extern uint32_t DocStart; // tick of the pages' start
extern int32_t DocPageX, DocPageY, DocPageZ, DocPageYaw, DocPageRoll;
extern int32_t DocItemX; // x offset of the page's illustration

constexpr float TitleHeadingEnd = 32700; // the panorama hands over to the pages here
constexpr int32_t DocPageTime = 13000;   // ms per page
constexpr int DocPageCount = 3;

#include "shell/window_fit.h"

#include <algorithm>

FitSize FittedSize(int cw, int ch) {
    const int w = std::clamp(cw, SmallestFitWidth, LargestFitWidth);
    const int h = std::clamp(ch, SmallestFitHeight, LargestFitHeight);
    // Up, not down: the picture covers the client whole, the few columns and
    // the row of the rounding lying past its right and bottom edges.
    return {w + (4 - w % 4) % 4, h + h % 2};
}

#pragma once
// Scan conversion of one listed triangle into a frame buffer. DrawPolygon
// (declared with the scene) is the one reference path; the span walk lives
// here so the positions of the exact texture samples can be checked alone.
#include "engine/scene.h"

// Walks a textured span from column left to right (exclusive): an exact
// sample at left, then every spanLength pixels and at right, with fill(n)
// writing the n pixels between the previous sample and the new one. A span
// of clamped length 0 still gets one pixel. sample(x) returns false when the
// ray misses the plane, which ends the walk; so does WalkSpan's result.
template <class Sample, class Fill>
bool WalkSpan(int32_t left, int32_t right, int32_t spanLength, Sample&& sample, Fill&& fill) {
    if (spanLength < 1) spanLength = 1; // a zero step would never reach the end
    int32_t current = left;
    if (!sample(current)) return false;
    for (;;) {
        int32_t previous = current;
        current += spanLength;
        bool last = false;
        if (current >= right) {
            current = right;
            last = true;
            if (previous > current) previous = current - 1;
        }
        if (previous == current) previous = current - 1;
        if (!sample(current)) return false;
        fill(current - previous);
        if (last) return true;
    }
}

#pragma once
// The engine's exact integer arithmetic where a plain division would cost
// too much: the projection and the texture samples share it.
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Round half to even (the default rounding mode, as std::nearbyint), first
// held within [-limit, limit]; not-a-number goes to -limit. Inline, because
// it runs for every vertex of every model drawn.
inline int64_t RoundClamped(double v, double limit) {
    if (!(v >= -limit))
        v = -limit;
    else if (v > limit)
        v = limit;
#if defined(__SSE2__)
    return _mm_cvtsd_si64(_mm_set_sd(v));
#else
    return static_cast<int64_t>(std::nearbyint(v));
#endif
}

// Truncating division, the same result as a / b, without the 64-bit divide
// instruction that would otherwise cost more than the pixels between two
// texture samples. The quotient is estimated in double precision and then
// corrected by one where the estimate rounded across a whole number; values
// too large for that take the plain division. b must not be 0.
inline int64_t TruncDiv(int64_t a, int64_t b) {
    constexpr int64_t Exact = int64_t{1} << 50;
    if (a <= -Exact || a >= Exact || b <= -Exact || b >= Exact)
        return a / b;
    int64_t ua = a < 0 ? -a : a, ub = b < 0 ? -b : b;
    auto q = static_cast<int64_t>(double(ua) / double(ub));
    int64_t r = ua - q * ub;
    if (r < 0)
        --q;
    else if (r >= ub)
        ++q;
    return (a < 0) != (b < 0) ? -q : q;
}

// a div b for b > 0 given 1 / b, so that two dividends over one divisor
// (a projected x and y) share one division; estimate and correction as in
// TruncDiv.
inline int64_t TruncDivReciprocal(int64_t a, int64_t b, double reciprocal) {
    constexpr int64_t Exact = int64_t{1} << 50;
    if (a <= -Exact || a >= Exact || b >= Exact)
        return a / b;
    int64_t ua = a < 0 ? -a : a;
    auto q = static_cast<int64_t>(double(ua) * reciprocal);
    int64_t r = ua - q * b;
    if (r < 0)
        --q;
    else if (r >= b)
        ++q;
    return a < 0 ? -q : q;
}

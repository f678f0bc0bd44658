#pragma once

#include <cmath>

// x / 3.0 for a single-precision value x in [0, 1] widened to double, with or
// without the division. The divider is the slowest unit a clip stage uses (three
// divisions a sample, chained); a product with the rounded reciprocal, corrected
// once by an exact fused multiply-add, gives the correctly rounded quotient for
// every such x (a test checks all of them), so both forms give the same bits.
namespace thirds
{
template <bool fused>
inline double thirdOf (double x) noexcept
{
    if constexpr (fused)
    {
        constexpr double reciprocal = 1.0 / 3.0;
        const double estimate = x * reciprocal;
        const double remainder = std::fma (-estimate, 3.0, x); // exact
        return std::fma (remainder, reciprocal, estimate);
    }
    else
    {
        return x / 3.0;
    }
}

// True when the processor has fused multiply-add instructions; without them the
// library's fma is emulated in software, far slower than a division. Read once
// when the library loads, so the audio thread never initialises it.
#if defined(__x86_64__) || defined(__i386__)
inline const bool fusedInHardware = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports ("fma") != 0;
}();
#else
inline const bool fusedInHardware = true; // every arm64 processor has them
#endif
} // namespace thirds

#pragma once

// Marks a hot loop to be compiled twice on x86-64 Linux, plain and for AVX2, with
// the dynamic loader picking the version the processor runs. Elsewhere it is a
// plain function. Both versions compute the same results: the build disables FMA
// contraction.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && ! defined(__clang__) && ! defined(__SANITIZE_THREAD__)
 #define FB12_HOT_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
 #define FB12_HOT_CLONES
#endif

#pragma once

// Marks a hot loop to be compiled twice on x86-64 Linux, plain and for AVX2, with
// the dynamic loader picking the version the processor runs. Elsewhere it is a
// plain function. Both versions compute the same results: the build disables FMA
// contraction.
//
// FB12_HOT_CLONES_WIDE builds an AVX-512 (x86-64-v4) version, which pays off in the
// saturation loops that convert between float and double, and takes x86-64-v3 (AVX2
// with fused multiply-add) for the AVX2 one: those loops call fma explicitly. The
// build never contracts other arithmetic into fused operations.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && ! defined(__clang__) && ! defined(__SANITIZE_THREAD__)
#define FB12_HOT_CLONES __attribute__ ((target_clones ("avx2", "default")))
#define FB12_HOT_CLONES_WIDE __attribute__ ((target_clones ("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define FB12_HOT_CLONES
#define FB12_HOT_CLONES_WIDE
#endif

// Marks a function that runs in every audio block. The linker keeps them together
// (in the hot text section): a short host block passes through the whole chain, and
// spread over the binary that code no longer fitted the instruction cache (about 80
// misses a 16-sample block in a cache simulation).
#if defined(__ELF__) && defined(__GNUC__)
#define FB12_BLOCK_CODE __attribute__ ((section (".text.hot.fb12_block")))
#else
#define FB12_BLOCK_CODE
#endif

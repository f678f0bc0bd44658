#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>
#if defined(__SSE2__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

// Flushes denormals to zero for one audio block, as juce::ScopedNoDenormals does,
// but writes the floating-point control register only when the host has not set the
// flags already: many hosts run their audio threads that way, and every write of the
// register is a slow, serialising instruction (two of them a block cost about 1 % at
// 16 samples).
class BlockNoDenormals
{
public:
#if defined(__SSE2__) || defined(_M_X64)
    static constexpr std::uint64_t flushFlags = 0x8040; // flush to zero, denormals are zero
    static std::uint64_t readControl() noexcept { return _mm_getcsr(); }
    static void writeControl (std::uint64_t v) noexcept { _mm_setcsr ((unsigned int) v); }
#elif defined(__aarch64__)
    static constexpr std::uint64_t flushFlags = 1 << 24; // flush to zero
    // clang-format off
    static std::uint64_t readControl() noexcept
    {
        std::uint64_t v;
        asm volatile ("mrs %0, fpcr" : "=r"(v));
        return v;
    }
    static void writeControl (std::uint64_t v) noexcept { asm volatile ("msr fpcr, %0" : : "r"(v)); }
    // clang-format on
#endif

#if defined(__SSE2__) || defined(_M_X64) || defined(__aarch64__)
    BlockNoDenormals() noexcept : saved (readControl())
    {
        if ((saved & flushFlags) != flushFlags)
        {
            writeControl (saved | flushFlags);
            changed = true;
        }
    }

    ~BlockNoDenormals()
    {
        if (changed)
            writeControl (saved);
    }

private:
    std::uint64_t saved;
    bool changed = false;
#else
private:
    juce::ScopedNoDenormals elsewhere;
#endif

public:
    BlockNoDenormals (const BlockNoDenormals&) = delete;
    BlockNoDenormals& operator= (const BlockNoDenormals&) = delete;
};

#pragma once

// Two-lane vectors for running the left and right channel of a recursive filter
// in one instruction stream. Every operation is the same IEEE operation per lane as
// the scalar code it replaces, so results are bit-identical; only the instruction
// count halves. On processors without SSE2 the lanes are plain pairs.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define FB12_SSE2_LANES 1
#endif

namespace lanes
{
// A value within [-limit, limit] becomes (positive) zero; any other value, NaN too, stays.
inline double snappedToZero (double v, double limit) noexcept
{
    return v >= -limit && v <= limit ? 0.0 : v;
}

#if FB12_SSE2_LANES
struct Double2
{
    __m128d v;

    static Double2 load (const double* left, const double* right, int i) noexcept
    {
        return { _mm_unpacklo_pd (_mm_load_sd (left + i), _mm_load_sd (right + i)) };
    }
    static Double2 of (double left, double right) noexcept { return { _mm_set_pd (right, left) }; }
    static Double2 broadcast (double x) noexcept { return { _mm_set1_pd (x) }; }

    void store (double* left, double* right, int i) const noexcept
    {
        _mm_store_sd (left + i, v);
        _mm_storeh_pd (right + i, v);
    }
    double left() const noexcept { return _mm_cvtsd_f64 (v); }
    double right() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }

    friend Double2 operator+ (Double2 a, Double2 b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
    friend Double2 operator- (Double2 a, Double2 b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
    friend Double2 operator* (Double2 a, Double2 b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
};

// Only the two lower lanes carry values; the upper two hold 0 (1 in a divisor),
// so they never hold a denormal or NaN.
struct Float2
{
    __m128 v;

    static Float2 of (float left, float right) noexcept { return { _mm_set_ps (0.0f, 0.0f, right, left) }; }
    static Float2 broadcast (float x) noexcept { return of (x, x); }
    static Float2 divisor (float left, float right) noexcept { return { _mm_set_ps (1.0f, 1.0f, right, left) }; }

    float left() const noexcept { return _mm_cvtss_f32 (v); }
    float right() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }

    friend Float2 operator+ (Float2 a, Float2 b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend Float2 operator- (Float2 a, Float2 b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend Float2 operator* (Float2 a, Float2 b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
    friend Float2 operator/ (Float2 a, Float2 b) noexcept { return { _mm_div_ps (a.v, b.v) }; }
};

// snappedToZero in each lane.
inline Double2 snappedToZero (Double2 x, double limit) noexcept
{
    const __m128d inside = _mm_and_pd (_mm_cmpge_pd (x.v, _mm_set1_pd (-limit)), _mm_cmple_pd (x.v, _mm_set1_pd (limit)));
    return { _mm_andnot_pd (inside, x.v) };
}

inline Double2 widen (Float2 f) noexcept { return { _mm_cvtps_pd (f.v) }; }
inline Float2 narrow (Double2 d) noexcept { return { _mm_cvtpd_ps (d.v) }; }
#else
struct Double2
{
    double l, r;

    static Double2 load (const double* left, const double* right, int i) noexcept { return { left[i], right[i] }; }
    static Double2 of (double left, double right) noexcept { return { left, right }; }
    static Double2 broadcast (double x) noexcept { return { x, x }; }
    void store (double* left, double* right, int i) const noexcept
    {
        left[i] = l;
        right[i] = r;
    }
    double left() const noexcept { return l; }
    double right() const noexcept { return r; }

    friend Double2 operator+ (Double2 a, Double2 b) noexcept { return { a.l + b.l, a.r + b.r }; }
    friend Double2 operator- (Double2 a, Double2 b) noexcept { return { a.l - b.l, a.r - b.r }; }
    friend Double2 operator* (Double2 a, Double2 b) noexcept { return { a.l * b.l, a.r * b.r }; }
};

struct Float2
{
    float l, r;

    static Float2 of (float left, float right) noexcept { return { left, right }; }
    static Float2 broadcast (float x) noexcept { return { x, x }; }
    static Float2 divisor (float left, float right) noexcept { return { left, right }; }
    float left() const noexcept { return l; }
    float right() const noexcept { return r; }

    friend Float2 operator+ (Float2 a, Float2 b) noexcept { return { a.l + b.l, a.r + b.r }; }
    friend Float2 operator- (Float2 a, Float2 b) noexcept { return { a.l - b.l, a.r - b.r }; }
    friend Float2 operator* (Float2 a, Float2 b) noexcept { return { a.l * b.l, a.r * b.r }; }
    friend Float2 operator/ (Float2 a, Float2 b) noexcept { return { a.l / b.l, a.r / b.r }; }
};

inline Double2 snappedToZero (Double2 x, double limit) noexcept
{
    return { snappedToZero (x.l, limit), snappedToZero (x.r, limit) };
}

inline Double2 widen (Float2 f) noexcept { return { (double) f.l, (double) f.r }; }
inline Float2 narrow (Double2 d) noexcept { return { (float) d.l, (float) d.r }; }
#endif
} // namespace lanes

#pragma once

#include "CascadeShaper.h"
#include <memory>

// The "Density" saturation: two clip stages, the second only for amounts above 1.
class DensitySaturator
{
public:
    explicit DensitySaturator (analog::SampleRateContext& ctx);
    ~DensitySaturator();

    void prepare (double sampleRate);
    void update (float amount) noexcept;
    void setDCBlockerFreq (float fc) noexcept;

    analog::SampleRateContext& context;
    float preparationFrequency = 15.0f;
    std::unique_ptr<CascadeShaper> first;
    std::unique_ptr<CascadeShaper> second;
};

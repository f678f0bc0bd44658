/*
 * Splits one drive amount between two clip-cascade shapers: the first takes the amount up to 1,
 * the second only what lies above 1. prepare puts both in the clip cascade at volume 0 and
 * switches them off at once. The destructor releases the second stage before the first.
 */
#include "DensitySaturator.h"

DensitySaturator::DensitySaturator (analog::SampleRateContext& ctx)
    : context (ctx), first (std::make_unique<CascadeShaper> (ctx)), second (std::make_unique<CascadeShaper> (ctx))
{
}

DensitySaturator::~DensitySaturator()
{
    second.reset();
    first.reset();
}

void DensitySaturator::prepare (double sampleRate)
{
    for (auto* stage : { first.get(), second.get() })
    {
        stage->selectCascade (CascadeShaper::ClipCascade);
        stage->prepare (sampleRate);
        stage->setDCBlockerHpfFreq (preparationFrequency);
        stage->setVolume (0.0f);
        stage->finishFadeOut (2); // prepared at volume 0: off at once
    }
}

void DensitySaturator::update (float amount) noexcept
{
    first->setVolume (std::min (1.0f, amount));
    // For example, 1.4 gives the first stage 1 and the second 0.4; 2.5 asks the second for 1.5,
    // which setVolume clamps to 1; 0.7 sends the second towards 0.
    second->setVolume (amount > 1.0f ? amount - 1.0f : 0.0f);
}

void DensitySaturator::setDCBlockerFreq (float fc) noexcept
{
    first->setDCBlockerHpfFreq (fc);
    second->setDCBlockerHpfFreq (fc);
}

/*
 * Splits one drive amount across two DriveStage instances on a shared context. Amounts up to 1
 * drive only the first stage, and the part above 1 drives the second; prepare must run before
 * update.
 */
#include "MainSaturator.h"

MainSaturator::MainSaturator (stk::Stk& ctx)
    : context (ctx), first (std::make_unique<DriveStage> (ctx)), second (std::make_unique<DriveStage> (ctx))
{
}

MainSaturator::~MainSaturator()
{
    second.reset();
    first.reset();
}

void MainSaturator::prepare (double sampleRate)
{
    for (auto* stage : { first.get(), second.get() })
    {
        stage->selectCascade (DriveStage::ClipCascade);
        stage->prepare (sampleRate);
        stage->setDCBlockerHpfFreq (preparationFrequency);
        stage->setVolume (0.0f);
        stage->finishFadeOut (2); // prepared at volume 0: off at once
    }
}

void MainSaturator::update (float amount) noexcept
{
    first->setVolume (std::min (1.0f, amount));
    // For example, amount 1.5 sets volumes 1 and 0.5, and amount 0.7 sets 0.7 and 0.
    second->setVolume (amount > 1.0f ? amount - 1.0f : 0.0f);
}

void MainSaturator::setDCBlockerFreq (float fc) noexcept
{
    first->setDCBlockerHpfFreq (fc);
    second->setDCBlockerHpfFreq (fc);
}

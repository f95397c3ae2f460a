/*
 * Tracks a planned run of stages and their steps and turns progress into two percentages,
 * reporting only changed ones to the optional view; Init and Add plan, Start shows, Next and
 * NextStage advance, End closes.
 */
#include "platform/StagePlan.h"
#include <algorithm>
#include <cmath>

namespace velmo {

int StagePlan::Percent(long index, long count)
{
    if (count <= 0) return 0;
    // Example: 1 of 8 gives 12.5, which rounds to 12; 3 of 8 gives 37.5, which rounds to 38.
    const double r = std::nearbyint(double(index) * 100.0 / double(count));   // halves to even
    return int(std::clamp(r, 0.0, 100.0));
}

void StagePlan::Init()
{
    index_ = 0;
    count_ = 0;
    step_ = 0;
}

bool StagePlan::Add(long steps)
{
    if (steps <= 0) return true;
    if (count_ >= MaxStages) return false;
    sizes_[count_++] = steps;
    return true;
}

void StagePlan::Start(const QString& text)
{
    bars_ = {0, 0};
    shown_ = true;
    if (view_) view_->showProgress(text);
}

void StagePlan::Next()
{
    if (!shown_ || index_ >= count_) return;
    ++step_;
    if (step_ >= sizes_[index_]) NextStage();
    else updateBar(1);
}

void StagePlan::NextStage()
{
    if (!shown_) return;
    ++index_;
    if (index_ >= count_) {
        End();
        return;
    }
    updateBar(0);
}

void StagePlan::End()
{
    if (!shown_) return;
    shown_ = false;
    if (view_) view_->closeProgress();
}

void StagePlan::updateBar(int which)
{
    if (which == 0) {
        const int p = Percent(index_, count_);
        if (bars_[0] != p) {
            bars_[0] = p;
            if (view_) view_->setBar(0, p);
        }
        // Entering a stage restarts its step count, so the stage bar is recomputed from zero
        // against the new stage's size.
        step_ = 0;
        updateBar(1);
        return;
    }
    const long size = index_ < count_ ? sizes_[index_] : 0;
    const int p = Percent(step_, size);
    if (bars_[1] != p) {
        bars_[1] = p;
        if (view_) view_->setBar(1, p);
    }
}

} // namespace velmo

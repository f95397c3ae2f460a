#pragma once
// The plan behind the two-bar progress window of long loops (the CSV import, the older
// file loader, the main window's grid refills): stages planned with their step counts,
// then one step at a time. The overall bar shows the stages done, the stage
// bar the steps done in the current stage. A view (the window) is told when to show,
// when a bar changes and when to close; without a view the plan runs headless.
#include <QString>
#include <array>

namespace velmo {

class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void showProgress(const QString& text) = 0;
    // bar 0 overall, 1 stage; percent 0-100. A change of the stage bar is where a long
    // loop lets the window system run.
    virtual void setBar(int bar, int percent) = 0;
    virtual void closeProgress() = 0;
};

class StagePlan {
public:
    static constexpr int MaxStages = 101;

    void setView(ProgressView* v) { view_ = v; }

    // Starts a new plan (stage sizes of an earlier plan are overwritten as stages are added).
    void Init();
    // Adds a stage of n steps; n of 0 or less adds none. False for a stage beyond MaxStages.
    bool Add(long steps);
    // Shows the window with both bars at 0.
    void Start(const QString& text);
    // One step; the last step of a stage ends it.
    void Next();
    // Ends the current stage, early or on time; after the last stage the window closes.
    void NextStage();
    // Closes the window early (on a failure); nothing when it is not shown.
    void End();

    bool shown() const { return shown_; }
    int stageCount() const { return count_; }
    int stageIndex() const { return index_; }
    long stepIndex() const { return step_; }
    int bar(int which) const { return bars_[which & 1]; }

    // index * 100 / count, rounded to the nearest integer (a half to the even one), 0-100.
    static int Percent(long index, long count);

private:
    void updateBar(int which);
    ProgressView* view_ = nullptr;
    std::array<long, MaxStages> sizes_{};
    int count_ = 0;
    int index_ = 0;
    long step_ = 0;
    std::array<int, 2> bars_{};
    bool shown_ = false;
};

} // namespace velmo

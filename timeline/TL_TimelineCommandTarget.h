#pragma once
#include <QtCore/QObject>

#include <cstdint>

class TL_Layer;
class TL_StrivelLayerList;
class TL_StrivelTimeline;
struct GUT_CmdUI;

// A group of the timeline's command slots as a command target of its own: registered under its
// object name with the process-wide target list while it lives, so that the actions naming it
// reach it directly. Every slot works on the layer list of the timeline it was given; without one
// the commands do nothing and the enablers disable. The timeline is not owned. GUI thread only.
class TL_TimelineCommandTarget : public QObject {
public:
    TL_TimelineCommandTarget(const char* objectName, QObject* parent);
    ~TL_TimelineCommandTarget() override;
    TL_TimelineCommandTarget(const TL_TimelineCommandTarget&) = delete;
    TL_TimelineCommandTarget& operator=(const TL_TimelineCommandTarget&) = delete;

    void SetTimeline(TL_StrivelTimeline* timeline) noexcept { m_timeline = timeline; }
    [[nodiscard]] TL_StrivelTimeline* GetTimeline() const noexcept { return m_timeline; }

protected:
    [[nodiscard]] TL_StrivelLayerList* List() const;
    // The selected row when exactly one row is selected; null otherwise.
    [[nodiscard]] TL_Layer* OneRow() const;
    [[nodiscard]] int UserLevel() const;
    static void Enable(GUT_CmdUI* ui, bool enabled);

private:
    TL_StrivelTimeline* m_timeline = nullptr;  // not owned
};

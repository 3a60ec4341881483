#pragma once
#include "sceneplanning/SP_ScenePropertyTab.h"

#include "gui/GUT_Angle.h"
#include "gui/GUT_Number.h"

#include <cstdint>

class AS_PegLevelBase;
class QButtonGroup;
class QCheckBox;
struct PegUpdateData;

// The property tab of the current level's peg side (a peg's own, or an element's): its name,
// start, duration and loop, and its base rotation, skew and scales, keep proportions, whether
// the pivot applies to scaling and the constant Z of its motion path. Each edit is one peg
// change. It works on the peg side it showed last until the next refresh.
class CPegTabDlg : public SP_ScenePropertyTab {
    Q_OBJECT

public:
    static constexpr const char* kFormPath = "forms/SUI_PegTab.ui";
    // Scales typed beyond this magnitude are taken at it.
    static constexpr double kMaxScale = 9999.0;

    explicit CPegTabDlg(QWidget* parent, const char* name = "CPegTabDlg");

    void InitPanel() override;
    void RefreshPanel() override;
    void ApplyField(const QString& name) override;
    void UpdateUnits();

public slots:
    void OnPropScaling(bool on);
    void OnGroupOnExport(bool on);
    void OnAddCompositeForGroup(bool on);
    // While keep proportions is ticked, the east-west scale shows the same text.
    void OnChangeScaleNS(const QString& text);
    void OnTogglePivotAppliesToScaling(int id);
    void OnConstantZ();

private:
    void SubmitChange(std::int32_t kind, const PegUpdateData& data);

    GUT_Angle m_rotation;
    GUT_Angle m_skew;
    GUT_Number m_scaleEW;
    GUT_Number m_scaleNS;
    std::int32_t m_start = 0;     // 1-based
    std::int32_t m_duration = 0;  // frames

    AS_PegLevelBase* m_peg = nullptr;  // shown last; not owned
    QCheckBox* m_propScale = nullptr;
    QCheckBox* m_constantZ = nullptr;
    QButtonGroup* m_pivotButtons = nullptr;  // ours, under this tab
};

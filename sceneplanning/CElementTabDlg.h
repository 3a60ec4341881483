#pragma once
#include "sceneplanning/SP_ScenePropertyTab.h"

#include "gui/GUT_Angle.h"
#include "gui/GUT_Coordinate.h"
#include "gui/GUT_Number.h"

#include <cstdint>

class AS_BaseLevelElement;
class QCheckBox;
class QComboBox;
struct ElementUpdateData;

// The property tab of the current element: its name, first exposed frame, exposed length
// and element type, and the transformation it carries: position, rotation, skew, scales
// with keep proportions, and the rotation and scaling pivots. Each edit is one element
// change. A vector element under a group-locked peg keeps its transformation.
class CElementTabDlg : public SP_ScenePropertyTab {
    Q_OBJECT

public:
    static constexpr const char* kFormPath = "forms/SUI_ElementTab.ui";
    // Scales typed beyond this magnitude are taken at it.
    static constexpr double kMaxScale = 9999.0;
    // Element types 0 to kElementTypeCount - 1; any other index gives type 0.
    static constexpr int kElementTypeCount = 3;

    explicit CElementTabDlg(QWidget* parent, const char* name = "CElementTabDlg");

    void InitPanel() override;
    void RefreshPanel() override;
    void ApplyField(const QString& name) override;
    void UpdateUnits();

public slots:
    void OnSelchangeElemType(int index);
    void OnPropScaling(bool on);

private:
    void SubmitChange(std::int32_t kind, const ElementUpdateData& data);
    [[nodiscard]] bool IsGroupLocked(const AS_BaseLevelElement& element) const;

    GUT_Coordinate m_offsetNS;
    GUT_Coordinate m_offsetFB;
    GUT_Coordinate m_offsetEW;
    GUT_Coordinate m_rotPivotEW;
    GUT_Coordinate m_rotPivotNS;
    GUT_Coordinate m_scalePivotEW;
    GUT_Coordinate m_scalePivotNS;
    GUT_Angle m_rotation;
    GUT_Angle m_skew;
    GUT_Number m_scaleEW;
    GUT_Number m_scaleNS;

    AS_BaseLevelElement* m_element = nullptr;  // shown last; not owned
    QCheckBox* m_propScale = nullptr;
    QComboBox* m_elementType = nullptr;
};

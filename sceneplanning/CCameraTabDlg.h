#pragma once
#include "sceneplanning/SP_ScenePropertyTab.h"

#include "gui/GUT_Angle.h"
#include "gui/GUT_Coordinate.h"

#include <cstdint>

class AS_CameraLevelObj;
class QButtonGroup;
struct CameraUpdateData;

// The property tab of the current camera: its position on the three axes, its field of view
// and whether that is static, its name and resolution. Each edit is one camera change; the
// static and animated radio buttons submit only a change of the mode.
class CCameraTabDlg : public SP_ScenePropertyTab {
    Q_OBJECT

public:
    static constexpr const char* kFormPath = "forms/SUI_CameraTab.ui";
    // Ids of the field-of-view radio buttons.
    static constexpr int kStaticId = 0;
    static constexpr int kAnimatedId = 1;

    explicit CCameraTabDlg(QWidget* parent, const char* name = "CCameraTabDlg");

    void InitPanel() override;
    void RefreshPanel() override;
    void ApplyField(const QString& name) override;
    void UpdateUnits();

public slots:
    void OnChangeFOVType(int id);

private:
    // A copy of the camera's field-of-view function goes into the record; the command owns it.
    void FillFieldOfView(CameraUpdateData& data) const;

    GUT_Coordinate m_offsetEW;
    GUT_Coordinate m_offsetNS;
    GUT_Coordinate m_offsetFB;
    GUT_Angle m_fieldOfView;

    AS_CameraLevelObj* m_camera = nullptr;  // shown last; not owned
    QButtonGroup* m_typeButtons = nullptr;  // ours, under this tab
};

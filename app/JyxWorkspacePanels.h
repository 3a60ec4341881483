#pragma once
#include <QtWidgets/QFrame>

class AS_CellIteratorObservable;
class CAnimationSetObj;
class SPO_SettingsMgr;

// The timeline's place in the workspace until the timeline itself comes: a plain frame that
// keeps the model the timeline shows (the project, the current cell and the project's
// scene-planning settings), none of them owned.
class JyxTimelinePanel : public QFrame {
    Q_OBJECT
public:
    explicit JyxTimelinePanel(QWidget* parent = nullptr);

    void SetModel(CAnimationSetObj* project, AS_CellIteratorObservable* cell, SPO_SettingsMgr* settings);
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }
    [[nodiscard]] AS_CellIteratorObservable* GetCell() const noexcept { return m_cell; }
    [[nodiscard]] SPO_SettingsMgr* GetSettings() const noexcept { return m_settings; }

private:
    CAnimationSetObj* m_project = nullptr;
    AS_CellIteratorObservable* m_cell = nullptr;
    SPO_SettingsMgr* m_settings = nullptr;
};

// The exposure sheet's cell grid's place in the workspace until the grid itself comes.
class JyxExposureSheetPanel : public QFrame {
    Q_OBJECT
public:
    explicit JyxExposureSheetPanel(QWidget* parent = nullptr);
};

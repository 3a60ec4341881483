#pragma once
#include "app/JyxCommandTarget.h"

class JyxApplication;
struct GUT_CmdUI;

// The counts of drawings the onion skin shows before and after the current one, with the commands
// that choose them. The onion skin's own switch is the display switches'. Owned by the application;
// the command target "onionCounts".
class JyxOnionCounts : public JyxCommandTarget {
    Q_OBJECT

public:
    static constexpr const char* kObjectName = "onionCounts";

    explicit JyxOnionCounts(JyxApplication& application) : JyxCommandTarget(kObjectName), m_application(application) {}
    JyxOnionCounts(const JyxOnionCounts&) = delete;
    JyxOnionCounts& operator=(const JyxOnionCounts&) = delete;

    // The counts as chosen; the render services read 0 for both while the onion skin is off.
    [[nodiscard]] int GetPreviousDrawingCount() const { return m_previousDrawingCount; }
    [[nodiscard]] int GetNextDrawingCount() const { return m_nextDrawingCount; }
    [[nodiscard]] int GetOnionSkinPrevious() const;
    [[nodiscard]] int GetOnionSkinNext() const;
    // Takes the switch and the counts from the onion-skin preferences as they are, and
    // redraws the views when the onion skin is on.
    void ReloadOnionSkinSettings();

public slots:
    void OnNextDrawingNone();
    void OnUpdateNextDrawingNone(GUT_CmdUI* ui) const;
    void OnNextDrawingOne();
    void OnUpdateNextDrawingOne(GUT_CmdUI* ui) const;
    void OnNextDrawingTwo();
    void OnUpdateNextDrawingTwo(GUT_CmdUI* ui) const;
    void OnNextDrawingThree();
    void OnUpdateNextDrawingThree(GUT_CmdUI* ui) const;
    void OnPreviousDrawingNone();
    void OnUpdatePreviousDrawingNone(GUT_CmdUI* ui) const;
    void OnPreviousDrawingOne();
    void OnUpdatePreviousDrawingOne(GUT_CmdUI* ui) const;
    void OnPreviousDrawingTwo();
    void OnUpdatePreviousDrawingTwo(GUT_CmdUI* ui) const;
    void OnPreviousDrawingThree();
    void OnUpdatePreviousDrawingThree(GUT_CmdUI* ui) const;
    void OnNextDrawingCycle();
    void OnUpdateNextDrawingCycle(GUT_CmdUI* ui) const;
    void OnPreviousDrawingCycle();
    void OnUpdatePreviousDrawingCycle(GUT_CmdUI* ui) const;

private:
    [[nodiscard]] bool IsOnionSkinOn() const;
    // Whether the onion counts may change now: a document is open and no pointer button is
    // held in the current drawing tools.
    [[nodiscard]] bool MayChangeOnionCounts() const;
    // The enabler of a count entry: enabled with the onion skin on, checked when the count is n.
    void UpdateOnionCountEntry(GUT_CmdUI* ui, int count, int n) const;
    // A count entry's command: the count becomes n and the views redraw, when the counts may
    // change.
    void SetOnionCount(int& count, int n);

    JyxApplication& m_application;
    int m_previousDrawingCount = 0;
    int m_nextDrawingCount = 0;
};

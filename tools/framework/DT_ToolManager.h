#pragma once
#include "tools/framework/DT_InvalidCanvasError.h"

#include "render/views/CToolManagerInterface.h"

#include <QObject>
#include <QtGlobal>

#include <functional>

#include "platform/GUT_CmdUI.h"

class UT_Dialog;
Q_DECLARE_OPAQUE_POINTER(UT_Dialog*)

// The common base of the objects that own the tools of a canvas view and receive its input.
// Two managers may be linked so that they alternate: activating one deactivates the other.
// The edit commands and their enablers are slots as well as virtual operations, so an action
// bound to "cut()" reaches the most derived cut; the base's commands do nothing and its
// enablers only disable.
class DT_ToolManager : public QObject, public CToolManagerInterface {
    Q_OBJECT

public:
    explicit DT_ToolManager(const QString& name);
    // A partner that links back is unlinked and made active; it is never deleted.
    ~DT_ToolManager() override;

    [[nodiscard]] bool IsActive() const noexcept { return m_active; }
    // Sets this manager's flag, then walks the links giving each partner the opposite flag,
    // stopping at the first one that already has it.
    void SetActive(bool active);
    [[nodiscard]] DT_ToolManager* GetLinkedManager() const noexcept { return m_linked; }
    void SetLinkedManager(DT_ToolManager* manager) noexcept { m_linked = manager; }
    // A partner that is no tool manager of this kind (the scene views' tools): told false
    // whenever this manager is made active, so the two alternate as linked managers do.
    void SetActivationPartner(std::function<void(bool active)> partner) { m_partner = std::move(partner); }

    virtual void Reset() = 0;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;

public slots:
    virtual void cut() {}
    virtual void updateCut(GUT_CmdUI* ui);
    virtual void copy() {}
    virtual void updateCopy(GUT_CmdUI* ui);
    virtual void paste() {}
    virtual void updatePaste(GUT_CmdUI* ui);
    virtual void OnEditPasteSpecial(UT_Dialog* /*dialog*/) {}
    virtual void OnUpdateEditPasteSpecial(GUT_CmdUI* ui);
    virtual void OnClear() {}
    virtual void OnUpdateClear(GUT_CmdUI* ui);
    virtual void selectAll() {}
    virtual void updateSelectAll(GUT_CmdUI* ui);
    virtual void deselect() {}
    virtual void updateDeselect(GUT_CmdUI* ui);

protected:
    // Told after every SetActive on this manager, with the flag it was given.
    virtual void OnActiveSet(bool /*active*/) {}

    // Runs one operation of a tool (an event or a command handed to it). A tool that finds
    // no canvas abandons the operation; the program goes on. False when it was abandoned.
    template <class Operation>
    static bool CallTool(Operation&& operation) {
        try {
            operation();
            return true;
        } catch (const DT_InvalidCanvasError& error) {
            qWarning("%s", error.what());
            return false;
        }
    }

private:
    DT_ToolManager* m_linked = nullptr;
    std::function<void(bool)> m_partner;
    bool m_active = true;
};

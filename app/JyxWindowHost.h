#pragma once

class CAnimationSetObj;
class JyxDocument;
class JyxMainWindow;
class UI_ActionTable;

// What a collaborator of the application asks about the window and the document it works on:
// the main window, the action table, the current document and its project (each null while
// there is none). The application answers it; a collaborator that needs no more holds this
// rather than the application.
class JyxWindowHost {
public:
    [[nodiscard]] virtual JyxMainWindow* GetMainWindow() const = 0;
    [[nodiscard]] virtual UI_ActionTable& GetActionTable() = 0;
    [[nodiscard]] virtual JyxDocument* GetDocument() const = 0;
    [[nodiscard]] virtual CAnimationSetObj* GetProject() const = 0;

protected:
    JyxWindowHost() = default;
    ~JyxWindowHost() = default;
    JyxWindowHost(const JyxWindowHost&) = default;
    JyxWindowHost& operator=(const JyxWindowHost&) = default;
};

/*
 * Gives the command-layer tests objects whose behaviour is set and read through public members. A
 * command slot appends its own name to calls, while an update slot hands the record to
 * answer.Fill, which copies the preset fields into it and counts the request. The two host widgets
 * write their delegates through the caller's pointer, and the message handler stores what it is
 * told and returns at once.
 */
#include "CommandTargets_helpers.h"

#include "platform/UT_QtString.h"

void EnablerAnswer::Fill(GUT_CmdUI* ui) {
    ++calls;
    ui->Enable(enable);
    ui->SetCheck(check, alsoInMenu);
    ui->text = UT_WStringFromQString(text);
}

TestView::TestView(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
}

void TestView::OnToggle() { calls << "OnToggle"; }
void TestView::OnUpdateToggle(GUT_CmdUI* ui) { answer.Fill(ui); }
void TestView::closeAllWindows() { calls << "closeAllWindows"; }
void TestView::updateCloseAllWindows(GUT_CmdUI* ui) { answer.Fill(ui); }
void TestView::OnPlain() { calls << "OnPlain"; }
void TestView::OnTakesInt(int /*value*/) { calls << "OnTakesInt"; }

TestCanvasHost::TestCanvasHost(QWidget* parent) : QWidget(parent) {
    // A plain QWidget takes no focus from clicks or Tab, so the policy is set here.
    setFocusPolicy(Qt::StrongFocus);
}

// The QPointer yields null once the delegate is destroyed, so no dangling pointer is handed out.
void TestCanvasHost::GetDelegate(QObject** result) { *result = delegate.data(); }

void TestMultiHost::GetDelegates(QObjectList* result) { *result = delegates; }
void TestCanvasHost::OnCanvasOnly() { calls << "OnCanvasOnly"; }
void TestCanvasHost::OnPlain() { calls << "OnPlain"; }

TestWindow::TestWindow() { resize(320, 240); }

void TestWindow::OnWindowOnly() { calls << "OnWindowOnly"; }

TestDocument::TestDocument() = default;

void TestDocument::OnDocumentOnly() { calls << "OnDocumentOnly"; }
void TestDocument::OnUpdateDocumentOnly(GUT_CmdUI* ui) { answer.Fill(ui); }
void TestDocument::OnWindowOnly() { calls << "OnWindowOnly"; }
void TestDocument::undo() { calls << "undo"; }
void TestDocument::redo() { calls << "redo"; }

int CollectingHandler::ShowMessage(UT_MessageKind kind, const UT_String& /*title*/, const UT_String& text,
                                   const UT_String& /*firstButton*/, const UT_String& /*secondButton*/,
                                   const UT_String& /*thirdButton*/) {
    kinds.push_back(kind);
    texts << UT_QStringFromWString(text);
    return 1;
}

#pragma once
#include "platform/GUT_CmdUI.h"
#include "platform/UT_MessageHandler.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <vector>

// Command targets for the command-layer tests: each records the command slots it runs and
// answers its enablers from public fields.

// What an enabler writes into the record.
struct EnablerAnswer {
    bool enable = true;
    bool check = false;
    bool alsoInMenu = false;
    QString text;
    int calls = 0;

    void Fill(GUT_CmdUI* ui);
};

// A view object: the delegate of a canvas host, or a named target.
class TestView : public QObject {
    Q_OBJECT
public:
    explicit TestView(const QString& name = {}, QObject* parent = nullptr);

    QStringList calls;
    EnablerAnswer answer;

public slots:
    void OnToggle();
    void OnUpdateToggle(GUT_CmdUI* ui);
    // The application has a slot of this name too.
    void closeAllWindows();
    void updateCloseAllWindows(GUT_CmdUI* ui);
    void OnPlain();  // no enabler
    void OnTakesInt(int value);
};

// A canvas host widget that hands commands on to its view object.
class TestCanvasHost : public QWidget {
    Q_OBJECT
public:
    explicit TestCanvasHost(QWidget* parent = nullptr);

    QPointer<QObject> delegate;
    QStringList calls;

public slots:
    void GetDelegate(QObject** result);
    void OnCanvasOnly();
    void OnPlain();  // the view object has it too, but the host comes first
};

// A widget that hands commands on to several objects, in their order.
class TestMultiHost : public QWidget {
    Q_OBJECT
public:
    explicit TestMultiHost(QWidget* parent = nullptr) : QWidget(parent) {}

    QObjectList delegates;

public slots:
    void GetDelegates(QObjectList* result);
};

// A top-level window with commands of its own.
class TestWindow : public QWidget {
    Q_OBJECT
public:
    TestWindow();

    QStringList calls;

public slots:
    void OnWindowOnly();
};

// A document: visited after the top-level window.
class TestDocument : public QObject {
    Q_OBJECT
public:
    TestDocument();

    QStringList calls;
    EnablerAnswer answer;

public slots:
    void OnDocumentOnly();
    void OnUpdateDocumentOnly(GUT_CmdUI* ui);
    void OnWindowOnly();
    // The project's history, as the program's document carries it.
    void undo();
    void redo();
};

// Collects the messages instead of showing boxes.
class CollectingHandler : public UT_MessageHandler {
public:
    int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String& firstButton,
                    const UT_String& secondButton, const UT_String& thirdButton) override;

    std::vector<UT_MessageKind> kinds;
    QStringList texts;
};

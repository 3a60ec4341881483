#pragma once
#include <QtCore/QObject>
#include <QtCore/QPointer>

class QCoreApplication;

class QEvent;

// Keeps toolbar and tool-button actions current: after almost any event of the application it
// schedules one validation pass (a zero-delay single shot that emits validate()), and while a
// pass is pending or a popup is open it schedules none, so a burst of events gives one pass.
// Mouse moves, paints, child removals, tablet moves and presses and user events (1000 and up)
// never schedule one. One instance, an event filter on the application, made on first use
// and kept until the process ends; when the process makes a new application object, the
// filter moves to it and a pass lost with the old one no longer counts as pending. GUI
// thread only.
class GUT_IdleTimeValidator : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static GUT_IdleTimeValidator* Instance();

    // Connects validate() to the receiver's slot (a coded signature, as SLOT gives), at most once.
    void Join(QObject* receiver, const char* slot);
    void Leave(QObject* receiver, const char* slot);

    // A pass has been scheduled and has not finished.
    [[nodiscard]] bool IsPending() const noexcept { return m_pending; }

signals:
    void validate();

public slots:
    // Runs a pass now: emits validate(), then clears the pending flag.
    void OnValidate();

protected:
    // Installs the validator as an event filter on the application, when there is one.
    GUT_IdleTimeValidator();

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Neither a pass pending nor a popup open.
    [[nodiscard]] bool MaySchedule() const;
    void Schedule();
    // Filters the present application's events, once per application object.
    void AttachToApplication();

private:
    QPointer<QCoreApplication> m_application;
    bool m_pending = false;
};

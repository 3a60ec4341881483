#include "timeline/TL_Listener.h"
#include "timeline/TL_Notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using NotifierCall = std::pair<std::string, int>;

// Records (name, code) of every notification into a shared log.
class CodeListener : public TL_Listener {
public:
    CodeListener(std::string name, std::vector<NotifierCall>& log) : m_name(std::move(name)), m_log(&log) {}
    void OnNotify(TL_Notifier& /*sender*/, int code) override { m_log->emplace_back(m_name, code); }

private:
    std::string m_name;
    std::vector<NotifierCall>* m_log;
};

// Overrides only OnChanged: every code arrives as a change of the sender.
class ChangeListener : public TL_Listener {
public:
    void OnChanged(TL_Notifier& sender) override { senders.push_back(&sender); }
    std::vector<TL_Notifier*> senders;
};

// Registers a further listener the first time it hears something.
class RegisteringListener : public TL_Listener {
public:
    RegisteringListener(TL_Notifier& notifier, TL_Listener& late) : m_notifier(&notifier), m_late(&late) {}
    void OnNotify(TL_Notifier& /*sender*/, int /*code*/) override {
        ++calls;
        m_notifier->AddListener(m_late);
    }
    int calls = 0;

private:
    TL_Notifier* m_notifier;
    TL_Listener* m_late;
};

TEST(TL_Notifier, ListenersAreCalledOnceEachInRegistrationOrder) {
    std::vector<NotifierCall> log;
    CodeListener a("a", log);
    CodeListener b("b", log);
    TL_Notifier notifier;
    notifier.Notify(0);  // nobody to tell
    notifier.AddListener(&b);
    notifier.AddListener(&a);
    notifier.AddListener(&b);  // a second registration is ignored
    notifier.AddListener(nullptr);
    EXPECT_EQ(notifier.GetListenerCount(), 2);
    notifier.Notify(TL_NotifyCode::Tracking);
    EXPECT_EQ(log, (std::vector<NotifierCall>{{"b", 2}, {"a", 2}}));
}

TEST(TL_Notifier, AListenerAddedDuringADispatchIsFirstCalledByTheNextNotify) {
    std::vector<NotifierCall> log;
    TL_Notifier notifier;
    CodeListener late("late", log);
    RegisteringListener registering(notifier, late);
    notifier.AddListener(&registering);
    notifier.Notify(0);
    EXPECT_EQ(registering.calls, 1);
    EXPECT_TRUE(log.empty());
    notifier.Notify(1);
    EXPECT_EQ(registering.calls, 2);
    EXPECT_EQ(log, (std::vector<NotifierCall>{{"late", 1}}));
}

TEST(TL_Notifier, ListenersOfChangesOnlyHearEveryCode) {
    TL_Notifier notifier;
    ChangeListener listener;
    notifier.AddListener(&listener);
    for (const TL_NotifyCode code : {TL_NotifyCode::Changed, TL_NotifyCode::BeforePaint, TL_NotifyCode::Tracking,
                                     TL_NotifyCode::DragBegin, TL_NotifyCode::DragEnd})
        notifier.Notify(code);
    EXPECT_EQ(listener.senders, std::vector<TL_Notifier*>(5, &notifier));
    EXPECT_EQ(static_cast<int>(TL_NotifyCode::DragBegin), 0x26AA);
    EXPECT_EQ(static_cast<int>(TL_NotifyCode::DragEnd), 0x26AB);
}

// A notifier that re-notifies from inside its own dispatch: the nested one runs whole first.
TEST(TL_Notifier, ANestedNotifyRunsWholeInsideTheOuterOne) {
    std::vector<NotifierCall> log;
    TL_Notifier notifier;
    class Nesting : public TL_Listener {
    public:
        explicit Nesting(std::vector<NotifierCall>& log) : m_log(&log) {}
        void OnNotify(TL_Notifier& sender, int code) override {
            m_log->emplace_back("nest", code);
            if (code == 0) sender.Notify(7);
        }

    private:
        std::vector<NotifierCall>* m_log;
    } nesting(log);
    CodeListener after("after", log);
    notifier.AddListener(&nesting);
    notifier.AddListener(&after);
    notifier.Notify(0);
    EXPECT_EQ(log, (std::vector<NotifierCall>{{"nest", 0}, {"nest", 7}, {"after", 7}, {"after", 0}}));
}

}  // namespace

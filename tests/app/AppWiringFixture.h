/*
 * Fixture that opens a project through its base class, marks it unmodified and can record the URLs
 * the program opens instead of opening them.
 */
#pragma once
#include "tests/app/AppTestSupport.h"

#include "platform/UT_ShellOpen.h"

#include <QtCore/QUrl>

#include <vector>

// The edition's application with a new project in the second level's layout.
class Wiring : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        project = application->GetDocument()->GetAnimationSet();
        project->SetModified(false);
    }
    void TearDown() override {
        // The recording opener captures this fixture, so it must be gone before the fixture is
        // destroyed.
        UT_SetUrlOpener({});
        AppProjectTest::TearDown();
    }
    template <typename T>
    T* Find(const char* name) const {
        return application->GetMainWindow()->centralWidget()->findChild<T*>(QString::fromLatin1(name));
    }
    void RecordOpenings() {
        UT_SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }

    CAnimationSetObj* project = nullptr;
    std::vector<QUrl> opened;
};

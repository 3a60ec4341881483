/*
 * Sends key events through the application and checks that the tracked space bar state follows
 * them. The state is shared by the whole process, so both tests end with the space bar up.
 */
#include "platform/PL_KeyModifiers.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtGui/QKeyEvent>

namespace {

void sendKey(QEvent::Type type, int key, bool autoRepeat = false) {
    // A throwaway object that does nothing with the key, so the state can only change through
    // something that watches the events of other objects.
    QObject receiver;
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(&receiver, &event);
}

}  // namespace

TEST(PL_IsSpaceKeyDown, FollowsTheSpaceBarsPressAndReleaseAnywhereInTheApplication) {
    PL_TrackSpaceKey();
    EXPECT_FALSE(PL_IsSpaceKeyDown());
    sendKey(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(PL_IsSpaceKeyDown());
    EXPECT_FALSE(PL_KeyModifiers().IsShiftChord());  // the chords read it
    sendKey(QEvent::KeyRelease, Qt::Key_Space, true);  // a repeat's release: still held
    EXPECT_TRUE(PL_IsSpaceKeyDown());
    sendKey(QEvent::KeyRelease, Qt::Key_A);
    EXPECT_TRUE(PL_IsSpaceKeyDown());
    sendKey(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(PL_IsSpaceKeyDown());
}

TEST(PL_IsSpaceKeyDown, LosingTheKeyboardClearsIt) {
    sendKey(QEvent::KeyPress, Qt::Key_Space);
    ASSERT_TRUE(PL_IsSpaceKeyDown());
    // No key release is sent here, so the deactivation alone has to clear the state.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &deactivate);
    EXPECT_FALSE(PL_IsSpaceKeyDown());
}

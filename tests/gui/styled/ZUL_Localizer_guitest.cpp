/*
 * Checks the process-wide localisation hook: a pass-through hook answers while none is installed,
 * and SetInstance owns what it is given and deletes the hook it replaces. Both tests end with no
 * hook installed, so nothing carries over to other tests.
 */
#include "gui/styled/ZUL_Localizer.h"

#include <gtest/gtest.h>

namespace {

class CountingLocalizer : public ZUL_Localizer {
public:
    explicit CountingLocalizer(int* deleted) : m_deleted(deleted) {}
    // The counter belongs to the test and must outlive the hook, which may be deleted as late as
    // the next SetInstance.
    ~CountingLocalizer() override { ++*m_deleted; }
    QString LocalizeText(const QString& text) override { return text + QStringLiteral("!"); }

private:
    int* m_deleted;
};

}  // namespace

TEST(ZUL_Localizer, WithoutAnInstalledHookEveryTextComesBackUnchanged) {
    ZUL_Localizer::SetInstance(nullptr);
    ZUL_Localizer* hook = ZUL_Localizer::Instance();
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook, ZUL_Localizer::Instance());
    EXPECT_EQ(hook->LocalizeText(QStringLiteral("IDS_X")), QStringLiteral("IDS_X"));
    EXPECT_EQ(hook->LocalizeFileName(QStringLiteral("a/b.png")), QStringLiteral("a/b.png"));
    EXPECT_EQ(hook->LocalizeToolTip(QStringLiteral("tip")), QStringLiteral("tip"));
    // Null must stay null and a non-null string non-null, since QString tells them apart.
    EXPECT_TRUE(hook->LocalizeText(QString()).isNull());
    EXPECT_TRUE(hook->LocalizeFileName(QString()).isNull());
    EXPECT_TRUE(hook->LocalizeToolTip(QString()).isNull());
    EXPECT_FALSE(hook->LocalizeText(QStringLiteral("")).isNull());
}

TEST(ZUL_Localizer, SetInstanceDeletesTheHookItReplaces) {
    int firstDeleted = 0;
    int secondDeleted = 0;
    ZUL_Localizer::SetInstance(new CountingLocalizer(&firstDeleted));
    EXPECT_EQ(ZUL_Localizer::Instance()->LocalizeText(QStringLiteral("a")), QStringLiteral("a!"));
    ZUL_Localizer::SetInstance(new CountingLocalizer(&secondDeleted));
    EXPECT_EQ(firstDeleted, 1);
    EXPECT_EQ(secondDeleted, 0);
    // Installing null also deletes the current hook, then the pass-through answers again.
    ZUL_Localizer::SetInstance(nullptr);
    EXPECT_EQ(secondDeleted, 1);
    EXPECT_EQ(ZUL_Localizer::Instance()->LocalizeText(QStringLiteral("a")), QStringLiteral("a"));
}

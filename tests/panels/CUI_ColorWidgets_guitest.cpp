/*
 * Feeds small XML elements to the builders of the sampling, preview and favourite colour widgets
 * and checks what comes back. A complete element gives a widget of the right class with its name,
 * parent and colour set; one that lacks a picture attribute gives null. BuildFirst parses the text
 * and hands its root element to the builder.
 */
#include "panels/CUI_ColorPreview.h"
#include "panels/CUI_ColorSampling.h"
#include "panels/CUI_FavoriteColor.h"

#include <QtWidgets/QWidget>
#include <QtXml/QDomDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The first element of the text, built by the builder into a fresh container.
QWidget* BuildFirst(ZUL_WidgetBuilder& builder, const char* xml, QWidget& container) {
    QDomDocument document;
    // A parse failure is reported but does not stop the helper, so the builder would then receive
    // a null element.
    EXPECT_TRUE(static_cast<bool>(document.setContent(QByteArray(xml))));
    return builder.Build(document.documentElement(), &container, &container);
}

}  // namespace

TEST(CUI_ColorWidgets, TheBuildersMakeTheirWidgetsAndRefuseElementsWithoutTheirPictures) {
    // Shared by all the builds below. Qt deletes children with their parent, so a widget parented
    // here needs no delete in the test.
    QWidget container;
    CUI_ColorSamplingBuilder sampling;
    CUI_ColorPreviewBuilder preview;
    CUI_FavoriteColorBuilder favorite;

    auto* picker = qobject_cast<CUI_ColorSampling*>(
        BuildFirst(sampling, "<colorSampling name='colorSamplingImage' image='missing.png'/>", container));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->objectName(), QStringLiteral("colorSamplingImage"));
    EXPECT_EQ(picker->parentWidget(), &container);
    // The same element without its image attribute is refused.
    EXPECT_EQ(BuildFirst(sampling, "<colorSampling name='x'/>", container), nullptr);

    EXPECT_NE(qobject_cast<CUI_ColorPreview*>(
                  BuildFirst(preview, "<colorPreview name='p' image='a.png' colorMask='b.png'/>", container)),
              nullptr);
    EXPECT_EQ(BuildFirst(preview, "<colorPreview name='p' image='a.png'/>", container), nullptr);
    EXPECT_EQ(BuildFirst(preview, "<colorPreview name='p' colorMask='b.png'/>", container), nullptr);

    auto* pot = qobject_cast<CUI_FavoriteColor*>(BuildFirst(
        favorite, "<favoriteColor name='pot1' image='a.png' imageSelected='b.png' colorMask='c.png' r='1' g='2' b='3'/>",
        container));
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->objectName(), QStringLiteral("pot1"));
    EXPECT_EQ(pot->GetColor(), QColor(1, 2, 3));
    // Without one of its three pictures no pot is built; a missing channel leaves it uncoloured.
    for (const char* xml : {"<favoriteColor name='p' imageSelected='b.png' colorMask='c.png'/>",
                            "<favoriteColor name='p' image='a.png' colorMask='c.png'/>",
                            "<favoriteColor name='p' image='a.png' imageSelected='b.png'/>"})
        EXPECT_EQ(BuildFirst(favorite, xml, container), nullptr) << xml;
    // With r and g but no b, the pot is still built, and its colour stays an invalid QColor
    // instead of taking 0 for the missing channel.
    auto* plain = qobject_cast<CUI_FavoriteColor*>(BuildFirst(
        favorite, "<favoriteColor name='p' image='a.png' imageSelected='b.png' colorMask='c.png' r='1' g='2'/>",
        container));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->GetColor().isValid());
}

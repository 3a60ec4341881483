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
    EXPECT_TRUE(static_cast<bool>(document.setContent(QByteArray(xml))));
    return builder.Build(document.documentElement(), &container, &container);
}

}  // namespace

TEST(CUI_ColorWidgets, TheBuildersMakeTheirWidgetsAndRefuseElementsWithoutTheirPictures) {
    QWidget container;
    CUI_ColorSamplingBuilder sampling;
    CUI_ColorPreviewBuilder preview;
    CUI_FavoriteColorBuilder favorite;

    auto* picker = qobject_cast<CUI_ColorSampling*>(
        BuildFirst(sampling, "<colorSampling name='colorSamplingImage' image='missing.png'/>", container));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->objectName(), QStringLiteral("colorSamplingImage"));
    EXPECT_EQ(picker->parentWidget(), &container);
    EXPECT_EQ(BuildFirst(sampling, "<colorSampling name='x'/>", container), nullptr);

    EXPECT_NE(qobject_cast<CUI_ColorPreview*>(
                  BuildFirst(preview, "<colorPreview name='p' image='a.png' colorMask='b.png'/>", container)),
              nullptr);
    EXPECT_EQ(BuildFirst(preview, "<colorPreview name='p' image='a.png'/>", container), nullptr);
    EXPECT_EQ(BuildFirst(preview, "<colorPreview name='p' colorMask='b.png'/>", container), nullptr);

    auto* pot = qobject_cast<CUI_FavoriteColor*>(BuildFirst(favorite, "<favoriteColor name='pot1'/>", container));
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->objectName(), QStringLiteral("pot1"));
}

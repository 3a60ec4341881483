#include "import/GUM_GeneralFileImporter.h"

#include "dopesheet/DS_ImportDialogs.h"

#include <gtest/gtest.h>

#include <memory>

TEST(GUM_GeneralFileImporter, IsTheOneGeneralImporter) {
    GUM_GeneralFileImporter& importer = GUM_GeneralFileImporter::Instance();
    EXPECT_EQ(&importer, &GUM_GeneralFileImporter::Instance());
    EXPECT_EQ(static_cast<IM_GeneralFileImporter*>(&importer), &IM_GeneralFileImporter::Instance());
}

TEST(GUM_GeneralFileImporter, ItsImageOptionsAreAParentlessImageImportDialog) {
    std::unique_ptr<DS_ImportImageOps> ops = GUM_GeneralFileImporter::Instance().CreateImportImageOps();
    auto* dialog = dynamic_cast<DS_ImportImageDlg*>(ops.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), nullptr);
    ASSERT_NE(dialog->GetDialog(), nullptr);
    EXPECT_EQ(dialog->GetDialog()->parentWidget(), nullptr);
}

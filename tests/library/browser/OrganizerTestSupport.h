#pragma once
#include "library/browser/RUX_ProjectsListView.h"

#include "scene/document/RUX_PreviewPrjFile.h"

#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/UT_Config.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_Registry.h"
#include "platform/UT_UnzipMgr.h"
#include "tests/gui/ProgramResources.h"
#include "tests/platform/TestEditionConfig.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtGui/QDrag>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// The organizer's world for one test: the program's resources, the test edition (projects
// "*.zvp"), a preferences store and a packing service of the test's own, and a folder of
// projects made on demand.
class OrganizerTest : public ::testing::Test {
protected:
    OrganizerTest() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");
        UT_Config::SetInstance(new TestEditionConfig());
        PR_Preferences::Instance().Reset();
        PR_PrefsGUI::ResetInstance();
        UT_UnzipMgr::InstallInstance(std::make_unique<UT_UnzipMgr>(W(folder.Path() / "temp") + u"/", [] { return false; }));
        std::filesystem::create_directories(Projects());
    }
    ~OrganizerTest() override {
        UT_UnzipMgr::InstallInstance(nullptr);
        PR_PrefsGUI::ResetInstance();
    }

    [[nodiscard]] std::filesystem::path Projects() const { return folder.Path() / "projects"; }

    // A packed project in the projects folder with a thumbnail of the given size (none when
    // the size is invalid) and, when withTemplate, a template copy: with both it is a valid
    // preview project.
    UT_String MakeProject(const std::string& name, QSize thumbnail = QSize(40, 30), bool withTemplate = true) const {
        const std::filesystem::path path = Projects() / name;
        RUX_PreviewPrjFile project(W(path), true);
        const std::filesystem::path added = P(project.GetAddedFilesFolder());
        if (thumbnail.isValid()) {
            QImage picture(thumbnail, QImage::Format_ARGB32);
            picture.fill(QColor(200, 60, 40));
            EXPECT_TRUE(picture.save(QString::fromStdString((added / "thumb.png").string())));
            EXPECT_TRUE(project.SetThumbnailFile(W(added / "thumb.png")));
        }
        if (withTemplate) {
            std::ofstream(added / "t.kwy", std::ios::binary) << "template";
            EXPECT_TRUE(project.SetTemplateFile(W(added / "t.kwy")));
        }
        EXPECT_TRUE(project.Save());
        return W(path);
    }
    // A file with the project extension that is no project archive.
    UT_String MakeBrokenProject(const std::string& name) const { return W(folder.WriteFile("projects/" + name, "not a zip")); }

    static QUrl Url(const UT_String& path) { return QUrl::fromLocalFile(QString::fromStdU16String(path)); }

    TestFolder folder;
    ProgramResources resources;
    MessageRecorder messages;
    UT_MessageHandlerScope messageScope{&messages};
};

// A project list whose drags end as the test says, remembering what they carried.
template <class View>
class ScriptedDragView : public View {
public:
    using View::View;
    using View::startDrag;

    Qt::DropAction answer = Qt::IgnoreAction;
    int drags = 0;
    QList<QUrl> urls;
    QSize pixmapSize;
    QPoint hotSpot;
    bool hasLinkCursor = false;

protected:
    Qt::DropAction ExecDrag(QDrag& drag) override {
        ++drags;
        urls = drag.mimeData()->urls();
        pixmapSize = drag.pixmap().size();
        hotSpot = drag.hotSpot();
        hasLinkCursor = !drag.dragCursor(Qt::LinkAction).isNull();
        return answer;
    }
};

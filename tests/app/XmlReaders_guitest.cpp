// Every reader of an XML file that users or add-ons can hand the program, and the dialog form
// loader, given hostile files: nesting 10,000 and 200,000 deep and 22 MB of side-by-side
// entries, written at run time. Each is refused with a warning that names the file, and the
// program's own files of each kind still load.
#include "app/UI_ActionDefinition.h"
#include "gui/SU_Tutorials.h"
#include "gui/UI_ActionTable.h"
#include "gui/UI_DialogController.h"
#include "gui/UI_MenuDefinition.h"
#include "gui/styled/ZUL_Style.h"
#include "gui/styled/ZUL_View.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_SkinManager.h"
#include "platform/UT_StringUtils.h"
#include "platform/UT_XmlReader.h"
#include "tests/gui/ProgramResources.h"
#include "tests/platform/ResourceTestRoot.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtWarningRecorder.h"

#include <QtCore/QDirIterator>
#include <QtXml/QDomDocument>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reserves the final size first, so texts of many megabytes are built without regrowing. A count
// of 0 gives an empty text.
std::string Repeated(const std::string& piece, std::size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// Lower bound in bytes for the repeated part of a wide file.
constexpr std::size_t kWideBytes = 22'000'000;

// One reader: the root element its files have, the element it repeats, and how it reads a file
// of the test's program folder (true when the file was taken).
struct Reader {
    // Starts the names of the files written for this reader; the name "form" also selects the .ui
    // extension.
    const char* name;
    // May carry attributes, as the form's does; the end tag is cut at the first space.
    const char* root;
    const char* entry;  // opening tag of a nestable element; the end tag is made from its name
    std::function<bool(const std::string& relative)> load;
};

class XmlReaders : public ::testing::Test {
protected:
    XmlReaders() { PR_Preferences::Instance().SetLanguage(u"en"); }
    // Styles and preferences are process-wide, so both are put back for the tests that follow.
    ~XmlReaders() override {
        ZUL_Style::ClearStyles();
        PR_Preferences::Instance().Reset();
    }

    // Full path for the readers that take one; the menu, action and form loaders are given the
    // bare relative name instead.
    [[nodiscard]] QString Path(const std::string& relative) const {
        return UT_QStringFromWString(root.Resources()) + QLatin1Char('/') + QString::fromStdString(relative);
    }

    // Hostile files of the reader's shape below "Resources", named "<name>_<case>.<ext>".
    std::vector<std::string> WriteHostileFiles(const Reader& reader, const std::string& extension) const {
        const std::string name(reader.name);
        const std::string tag(reader.entry);
        // Takes the name between "<" and the first space or ">". In <shortName value="en"> the
        // space is at index 10, so the nine characters from index 1 give </shortName>.
        const std::string end = "</" + tag.substr(1, tag.find_first_of(" >") - 1) + ">";
        const std::string head = "<?xml version=\"1.0\"?><" + std::string(reader.root) + ">";
        const std::string rootTag(reader.root);
        // For a root without attributes find returns npos, and substr then keeps the whole name:
        // "window" gives </window>, while the form's root is cut to </ui>.
        const std::string tail = "</" + rootTag.substr(0, rootTag.find(' ')) + ">";
        std::vector<std::string> files;
        for (const std::size_t depth : {std::size_t{10'000}, std::size_t{200'000}}) {
            // A depth of 10,000 for the skin reader gives skin_deep10k.xml.
            files.push_back(name + "_deep" + std::to_string(depth / 1000) + "k." + extension);
            root.Write(files.back(), head + Repeated(tag, depth) + Repeated(end, depth) + tail);
        }
        const std::string sibling = tag + end;
        files.push_back(name + "_wide." + extension);
        // The division rounds down, so one more is added to get past the bound. <local></local>
        // has 15 bytes: 22,000,000 / 15 is 1,466,666, and 1,466,667 copies make 22,000,005 bytes.
        root.Write(files.back(), head + Repeated(sibling, kWideBytes / sibling.size() + 1) + tail);
        return files;
    }

    ResourceTestRoot root;
    MessageRecorder messages;
    // Holds the address of messages, so it is declared after it and is destroyed before it.
    UT_MessageHandlerScope scope{&messages};
    UI_ActionTable table;
    // Parent for the widgets and actions the readers make. As the last member it is destroyed
    // first, while the action table still exists.
    QWidget owner;
};

TEST_F(XmlReaders, DeepAndWideFilesAreRefusedWithAWarningNamingTheFile) {
    const std::vector<Reader> readers = {
        {"skin", "def-skin", "<local>",
         [&](const std::string& f) {
             UT_SkinInfo skin;
             return UT_SkinManager::ReadSkinInfo(UT_WStringFromQString(Path(f)), skin);
         }},
        {"language", "locale-def", "<shortName value=\"en\">",
         [&](const std::string& f) {
             UT_LanguageInfo language;
             return UT_LanguageManager::ReadLocaleInfo(UT_WStringFromQString(Path(f)), language);
         }},
        {"menus", "menu-def", "<menu text=\"File\">",
         [&](const std::string& f) {
             // This loader reports refusal by throwing, which is turned into false here. An
             // exception that is not a std::runtime_error passes through and fails the test.
             try {
                 UI_MenuMap map;
                 UI_LoadMenuDefinition(UT_WStringFromCString(f.c_str()), table, &owner, &map);
                 return true;
             } catch (const std::runtime_error&) {
                 return false;
             }
         }},
        {"actions", "action-def", "<mode id=\"global\">",
         [&](const std::string& f) {
             try {
                 UI_LoadActionDefinition(UT_WStringFromCString(f.c_str()), table, &owner);
                 return true;
             } catch (const std::runtime_error&) {
                 return false;
             }
         }},
        {"tutorials", "tutorials", "<tutorial>",
         [&](const std::string& f) {
             (void)SU_Tutorials(UT_WStringFromQString(Path(f)));
             // Works only while the caller's recorder is in place, so the loop below creates that
             // before it calls load.
             return !QtWarningRecorder::Named(QString::fromStdString(f));  // an empty list tells nothing
         }},
        {"layout", "window", "<row>",
         [&](const std::string& f) {
             auto* container = new QWidget(&owner);  // owned by the test's widget
             return ZUL_View(&owner, container).Load(Path(f));
         }},
        {"styles", "styles", "<style name=\"s\">", [&](const std::string& f) { return ZUL_Style::LoadStyles(Path(f)); }},
        {"form", "ui version=\"4.0\"", "<widget class=\"QFrame\" name=\"w\">",
         [&](const std::string& f) {
             UI_DialogController controller(nullptr, "Hostile");
             return controller.LoadForm(f.c_str(), nullptr, false);
         }},
    };
    for (const Reader& reader : readers) {
        const std::string extension = std::string(reader.name) == "form" ? "ui" : "xml";
        const std::vector<std::string> files = WriteHostileFiles(reader, extension);
        // Has to come after the files are written and before the first one is loaded.
        UT_ResetResourceFolderCaches();  // the files are listed afresh
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            // A new recorder for each file, so the warning about one file cannot stand in for the
            // next.
            const QtWarningRecorder warnings;
            EXPECT_FALSE(reader.load(file));
            EXPECT_TRUE(QtWarningRecorder::Named(QString::fromStdString(file)));
            // Removed as soon as it is checked, so the large files of one reader are gone before
            // the next reader's are written.
            fs::remove(root.Folder().Path() / "Resources" / file);
        }
    }
}

TEST_F(XmlReaders, FormsWhoseWidgetsNestTooDeepOrAreTooManyAreRefused) {
    // Wraps the widgets in a small but complete form document, so that only their nesting and
    // number differ between the cases.
    const auto form = [](const std::string& widgets) {
        return "<?xml version=\"1.0\"?><ui version=\"4.0\"><class>F</class>" + widgets + "</ui>";
    };
    const std::string frame = "<widget class=\"QFrame\" name=\"w\">";
    // The two sides of the depth limit: 32 nested frames load and 33 are refused.
    root.Write("forms/nested.ui", form(Repeated(frame, 32) + Repeated("</widget>", 32)));
    root.Write("forms/too_deep.ui", form(Repeated(frame, 33) + Repeated("</widget>", 33)));
    // One frame with 2,000 labels makes 2,001 widgets only two levels deep, so the refusal comes
    // from their number and not from their nesting.
    root.Write("forms/too_many.ui",
               form(frame + Repeated("<widget class=\"QLabel\" name=\"l\"/>", 2'000) + "</widget>"));
    for (const auto& [file, loads] : {std::pair{"forms/nested.ui", true}, std::pair{"forms/too_deep.ui", false},
                                      std::pair{"forms/too_many.ui", false}}) {
        SCOPED_TRACE(file);
        const QtWarningRecorder warnings;
        UI_DialogController controller(nullptr, "Form");
        EXPECT_EQ(controller.LoadForm(file, nullptr, false), loads);
        // The warning must appear exactly when the form is refused; a form that loads must not be
        // named in one.
        EXPECT_EQ(QtWarningRecorder::Named(QString::fromLatin1(file)), !loads);
    }
}

TEST(XmlReadersOnOwnFiles, TheProgramsOwnFilesLieWellInsideTheBoundsAndLoad) {
    const ProgramResources program;
    // One recorder spans the whole test, because the last check wants no warning from any of the
    // loads.
    const QtWarningRecorder warnings;
    const QString resources = UT_QStringFromWString(UT_GetResourcesFolder());
    int files = 0;
    for (QDirIterator it(resources, {QStringLiteral("*.xml"), QStringLiteral("*.ui")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QDomDocument document;
        QString error;
        // Goes through the reader directly, without the loader for each kind of file, so any .xml
        // or .ui below the folder is covered.
        EXPECT_TRUE(UT_XmlReader::ReadFile(path, document, error)) << error.toStdString();
        ++files;
    }
    // Without this, an empty or wrong folder would let the loop pass without having read anything.
    EXPECT_GT(files, 10);
    UT_SkinInfo skin;
    EXPECT_TRUE(UT_SkinManager::ReadSkinInfo(UT_GetResourcePath(u"Styles/Ormidge.skin/info.xml"), skin));
    EXPECT_EQ(skin.localizedNames.size(), 1u);
    UT_LanguageInfo language;
    EXPECT_TRUE(UT_LanguageManager::ReadLocaleInfo(UT_GetResourcePath(u"English.lproj/localeInfo.xml"), language));
    EXPECT_EQ(language.shortName, u"en");
    EXPECT_TRUE(ZUL_Style::LoadStyles(UT_QStringFromWString(UT_GetResourcePath(u"Styles/styles.xml"))));
    // This test does not use the fixture, so it has to clear the shared styles itself.
    ZUL_Style::ClearStyles();
    for (const char16_t* layout : {u"Styles/layoutLevelOne.xml", u"Styles/layoutLevelThree.xml"}) {
        // A new owner for each layout, so the widgets of the first are destroyed before the second
        // is loaded.
        QWidget owner;
        auto* container = new QWidget(&owner);  // owned by the window
        EXPECT_TRUE(ZUL_View(&owner, container).Load(UT_QStringFromWString(UT_GetResourcePath(layout))));
    }
    // The streamed part is evaluated only when the check fails, and then the list has a first
    // entry to show.
    EXPECT_TRUE(warnings.Texts().empty()) << warnings.Texts().front().toStdString();
}

}  // namespace

#pragma once
#include "library/TB_CatalogRootNode.h"
#include "library/TB_ImageFileNode.h"
#include "library/TB_MovieFileNode.h"
#include "library/TB_NodeFunctions.h"
#include "library/TB_PlumvaleTemplate.h"
#include "library/TB_SoundFileNode.h"

#include "commands/DC_FileImporter.h"
#include "commands/DD_DragObject.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/CAnimationSetObj.h"
#include "scene/DB_ProjectSaveLoad.h"

#include "persistence/DB_FileWrappers.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/UT_Config.h"
#include "platform/UT_MessageHandlerScope.h"

#include "tests/support/ExtensionFileImporter.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestConfig.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace library_test {

inline PL_FileSpec SpecOf(const std::filesystem::path& path) { return PL_FileSpec(UT_String(path.u16string())); }

// A current project (whose media manager registers the nodes), the registered types, an
// importer that knows files by extension, a recorder of the messages shown and a catalogue
// folder of its own.
class LibraryTest : public ::testing::Test {
protected:
    LibraryTest() : messageScope(&messages) {
        UT_Config::SetInstance(new TestProductConfig());
        DB_RegisterPersistenceTypes();
        AS_RegisterSceneTypes();
        DD_RegisterDragTypes();
        TB_RegisterLibraryTypes();
        DC_InstallFileImporter(&importer);
        SetCurrentAnimationSet(&project);
        std::filesystem::create_directories(CatalogFolder());
    }
    ~LibraryTest() override {
        SetCurrentAnimationSet(nullptr);
        DC_InstallFileImporter(nullptr);
    }

    [[nodiscard]] std::filesystem::path CatalogFolder() const { return folder.Path() / "Props"; }
    [[nodiscard]] AS_MediaManager& Media() { return *project.GetMediaManager(); }

    // A root over the catalogue folder, with the catalogue file name "Props.kxc".
    [[nodiscard]] std::unique_ptr<TB_CatalogRootNode> NewRoot() const {
        auto root = std::make_unique<TB_CatalogRootNode>(u"Props");
        root->SetFolder(SpecOf(CatalogFolder()));
        root->SetDataFileName(u"Props.kxc");
        return root;
    }

    // A file node of class T named name, holding the bytes, added to the catalogue.
    template <class T>
    T& AddItem(TB_CatalogNode& catalog, const UT_String& name, const std::string& bytes) {
        const std::filesystem::path source = folder.WriteFile("sources/" + std::to_string(++m_sources), bytes);
        auto node = std::make_unique<T>(&catalog, name, false, SpecOf(source));
        T& added = *node;
        catalog.AddChild(std::move(node));
        return added;
    }

    // Saves the catalogue file inside one save transaction; the result of its commit.
    bool SaveCatalog(TB_CatalogRootNode& root) {
        SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        try {
            DB_SaveCatalogFile(transaction->AddNewFile(root.GetDataFilePath()), root);
        } catch (const DB_Exception&) {
            transaction->MarkFailed();
        }
        const bool committed = transaction->Commit();
        if (committed) root.ClearModified();
        return committed;
    }

    [[nodiscard]] std::unique_ptr<TB_CatalogRootNode> LoadCatalog() const {
        std::unique_ptr<TB_Node> read = DB_LoadCatalogFile(SpecOf(CatalogFolder() / "Props.kxc"));
        auto* root = dynamic_cast<TB_CatalogRootNode*>(read.get());
        if (root == nullptr) return nullptr;
        read.release();
        std::unique_ptr<TB_CatalogRootNode> loaded(root);
        loaded->SetFolder(SpecOf(CatalogFolder()));
        return loaded;
    }

    MessageRecorder messages;
    UT_MessageHandlerScope messageScope;
    test_support::ExtensionFileImporter importer;
    CAnimationSetObj project;
    TestFolder folder;

private:
    int m_sources = 0;
};

}  // namespace library_test

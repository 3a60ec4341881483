#pragma once
#include "tests/library/LibraryTestSupport.h"

#include "library/TB_TemplateFile.h"

#include "commands/DD_CellItrDragAdapter.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "color/CM_PaletteList.h"

#include <memory>
#include <string>
#include <string_view>

namespace browser_test {

// A scene of two vector levels: "Oak" shows drawing 1 for two frames, "Elm" drawing 1 for two
// frames and then drawing 2 (with content) for two more.
inline std::unique_ptr<CDopeSheetObj> TwoLevelScene(CM_PaletteList& palettes) {
    auto scene = std::make_unique<CDopeSheetObj>();
    scene->Init(7, u"Trees", &palettes);
    for (const char16_t* name : {u"Oak", u"Elm"}) {
        auto level = AS_VectorGraphicLevelObj::Create(name, scene->NewLevelId());
        AS_DopeSheetDrawingObj* first = level->NewDrawingNamed(u"1");
        level->SetCells(first->GetId(), 0, 2);
        if (name == std::u16string_view(u"Elm")) {
            AS_DopeSheetDrawingObj* second = level->NewDrawingNamed(u"2");
            (void)second->CreateDrawing();
            level->SetCells(second->GetId(), 2, 2);
        }
        (void)scene->AddLevel(std::move(level));
    }
    return scene;
}

// A template of the two-level scene, added to the catalogue.
inline TB_PlumvaleTemplate& AddTwoLevelTemplate(TB_CatalogNode& catalog, const UT_String& name) {
    CM_PaletteList palettes;
    std::unique_ptr<CDopeSheetObj> scene = TwoLevelScene(palettes);
    AS_CellIterator cells;
    cells.Reset(scene.get(), scene->GetCompositionOrder());
    (void)cells.SelectAll(true);
    const DD_CellItrDragAdapter drag(cells, DS_CellCopyOptions());
    auto made = std::make_unique<TB_PlumvaleTemplate>(&catalog, name, drag);
    TB_PlumvaleTemplate& added = *made;
    catalog.AddChild(std::move(made));
    return added;
}

// The bytes of a template file whose head is valid but whose data holds no level lists: it
// cannot be loaded as a scene.
inline std::string BrokenTemplateBytes() {
    std::string bytes = std::string(kTB_TemplateTag) + '\0' + "v4.0" + '\0';
    for (int i = 0; i < 3; ++i) bytes.append(4, '\0');  // empty copyright, empty author, no data
    return bytes;
}

}  // namespace browser_test

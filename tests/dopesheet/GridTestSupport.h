#pragma once
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_StrivelGridObserverInterface.h"
#include "dopesheet/DS_ThumbnailCache.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "gui/styled/ZUL_Style.h"

#include "tests/scene/SquareLevelSupport.h"

#include <algorithm>
#include <memory>
#include <vector>

// The edition's dope-sheet sizes: rows 58 high with thumbnails of 90 x 52, one spare frame.
class GridTestConfig : public ProjectTestConfig {
protected:
    bool FillTables() override {
        ProjectTestConfig::FillTables();
        SetInt(1, 1);
        SetInt(16, 100);
        SetInt(17, 58);
        SetInt(18, 90);
        SetInt(19, 52);
        return true;
    }
};

// A skin with a cell picture as large as a cell, so that skin content shows across it.
inline std::unique_ptr<ZUL_Style> LargeCellSkin(const QColor& fill, int margin) {
    auto style = std::make_unique<ZUL_Style>();
    QPixmap transparent(100, 58);
    transparent.fill(Qt::transparent);
    style->SetPixmap(QStringLiteral("cellBkgImg"), transparent);
    style->SetPixmap(QStringLiteral("cellBkgImgSelected"), transparent);
    style->SetValue(QStringLiteral("backgroundMargin"), QString::number(margin));
    style->SetValue(QStringLiteral("fill_color"), fill.name());
    return style;
}

inline void UseStyle(DS_DopeSheetGrid& grid, std::unique_ptr<ZUL_Style> style) {
    style->setParent(&grid);
    grid.setStyle(style.release());  // the grid's child
}

// Every record a grid sends, in order.
class GridEventLog : public DS_StrivelGridObserverInterface {
public:
    void Update(const DS_StrivelGridUpdateData& data) override { events.push_back(data); }
    [[nodiscard]] std::vector<DS_StrivelGridUpdateData> OfKind(DS_GridEventKind kind) const {
        std::vector<DS_StrivelGridUpdateData> found;
        std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                     [kind](const DS_StrivelGridUpdateData& data) { return data.kind == kind; });
        return found;
    }
    std::vector<DS_StrivelGridUpdateData> events;
};

// A project whose current scene holds only the levels a test adds, and a grid over it that
// is sized to the scene's exposure view (frames to the end column and a few more).
class DopeSheetGridTest : public ProjectTest {
protected:
    DopeSheetGridTest() {
        UT_Config::SetInstance(new GridTestConfig());
        project.CreateDefaultPalette();
        scene = project.CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(&project);
        red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(255, 0, 0, 255));
        // The scene's default elements leave the exposure view: rows are the levels a test adds,
        // the last added in row 0.
        AS_CompositionOrder& order = *scene->GetCompositionOrder();
        for (int i = 0; i < order.GetCount(); ++i) order.SetShownAt(i, false);
    }
    ~DopeSheetGridTest() override {
        grid.reset();
        SetCurrentAnimationSet(nullptr);
    }

    [[nodiscard]] int RowOf(const AS_DopeSheetLevelObj& level) const {
        return scene->GetCompositionOrder()->GetViewPosition(3, level.GetId()).index;
    }
    [[nodiscard]] int ElementCount() const { return scene->GetCompositionOrder()->GetViewCount(3); }

    DS_DopeSheetGrid& MakeGrid(int frames) {
        grid = std::make_unique<DS_DopeSheetGrid>(frames, ElementCount(), &cache, nullptr, QStringLiteral("grid"));
        grid->SetScene(scene);
        grid->AddObserver(&log);
        return *grid;
    }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    UT_UniqueId red;
    DS_ThumbnailCache cache;
    GridEventLog log;
    std::unique_ptr<DS_DopeSheetGrid> grid;
};

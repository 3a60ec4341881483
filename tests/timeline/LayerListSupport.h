#pragma once
#include "timeline/TL_Layer.h"
#include "timeline/TL_StrivelLayerList.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_Factory.h"

#include "tests/scene/ProjectTestSupport.h"
#include "tests/scene/SceneTestLevels.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The current-cell news a list sends, with whether the list said it was broadcasting.
class CellNewsRecorder : public AS_CellIteratorObserverInterface {
public:
    explicit CellNewsRecorder(const TL_StrivelLayerList* list = nullptr) : m_list(list) {}
    void Update(const AS_CellIteratorObserverData& data) override {
        news.emplace_back(data.code, m_list != nullptr && m_list->IsBroadcasting());
    }
    std::vector<std::pair<std::int32_t, bool>> news;

private:
    const TL_StrivelLayerList* m_list;
};

// A project whose current scene holds only the levels a test adds, placed in its hierarchy by
// Place ("id:depth ..."); a current cell of its own, and a layer list over both.
class LayerListTest : public ProjectTest {
protected:
    LayerListTest() {
        project.CreateDefaultPalette();
        scene = project.CreateBaseScene(u"Scene 1");
        cell.SetScene(scene, scene->GetCompositionOrder());
    }
    ~LayerListTest() override { list.Attach(nullptr, nullptr, false); }

    [[nodiscard]] AS_CompositionOrder& Order() const { return *scene->GetCompositionOrder(); }

    // A vector level whose cells from `first` show the drawings the letters name ('.' an
    // empty cell); the same letter is the same drawing.
    AS_VectorGraphicLevelObj& Drawing(const char16_t* name, std::int32_t first, const std::string& cells) {
        auto level = AS_VectorGraphicLevelObj::Create(name, scene->NewLevelId());
        std::map<char, std::int32_t> drawings;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const char letter = cells[i];
            if (letter == '.') continue;
            if (!drawings.contains(letter))
                drawings[letter] = level->NewDrawingNamed(UT_String(1, static_cast<char16_t>(letter)))->GetId();
            level->SetCells(drawings[letter], first + static_cast<std::int32_t>(i), 1);
        }
        AS_VectorGraphicLevelObj& added = *level;
        EXPECT_TRUE(scene->AddLevel(std::move(level)));
        return added;
    }
    AS_PegLevelObj& Peg(const char16_t* name, std::int32_t start, std::int32_t length) {
        auto level = CreatePegLevel(name, scene->NewLevelId(), length);
        level->SetStartFrame(start);
        AS_PegLevelObj& added = *level;
        EXPECT_TRUE(scene->AddLevel(std::move(level)));
        return added;
    }
    AS_EffectLevel& Effect(const char16_t* name) {
        auto level = AS_EffectLevel::Create(name, scene->NewLevelId(), FX_Factory::Instance().Create(FX_Factory::kClipCode));
        AS_EffectLevel& added = *level;
        EXPECT_TRUE(scene->AddLevel(std::move(level)));
        return added;
    }
    AS_ParamGroupLevel& Parameters(const char16_t* name) {
        auto level = CreateParamGroupLevel(name, scene->NewLevelId());
        AS_ParamGroupLevel& added = *level;
        EXPECT_TRUE(scene->AddLevel(std::move(level)));
        return added;
    }

    // The hierarchy, every entry unfolded; the scene's default elements leave it.
    void Place(const std::string& description) {
        LoadOrder(Order(), Entries(description));
        for (std::int32_t i = 0; i < Order().GetCount(); ++i) Order().SetExpandedAt(i, true);
    }
    void AttachAndBuild(bool drive = false) { list.Attach(&project, &cell, drive); }
    void RebuildAll(bool restoreSelection = true) {
        list.InvalidateRows(true);
        list.Rebuild(restoreSelection);
    }
    // Selects the rows at the display positions, the first one current.
    void SelectShownRows(std::initializer_list<std::int32_t> positions) {
        TL_Selection selection;
        for (const std::int32_t position : positions) selection.AddRow(position);
        if (positions.size() > 0) selection.SetCurrentRow(*positions.begin());
        list.SetSelection(selection);
    }
    // The names of the shown rows, in order, separated by blanks.
    [[nodiscard]] std::string ShownNames() const {
        std::string names;
        for (std::int32_t i = 0; i < list.GetRowCount(); ++i) {
            if (!names.empty()) names += ' ';
            for (const char16_t c : list.GetRow(i)->GetName()) names += static_cast<char>(c);
        }
        return names;
    }
    [[nodiscard]] std::int32_t RowOf(const AS_DopeSheetLevelObj& level) const { return list.FindRowOfLevel(level.GetId()); }
    [[nodiscard]] AS_ViewPosition ColumnOf(const AS_DopeSheetLevelObj& level) const {
        return {1, Order().FindLevelIndex(level.GetId())};
    }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    AS_CellIteratorObservable cell;
    TL_StrivelLayerList list;
};

// One element of each kind the commands tell apart: P (peg) holding A (drawing) and E (effect)
// with its parameters Q; C (camera) at the top level. Shown as "P A Clipping: E Q C".
class ElementKindsTest : public LayerListTest {
protected:
    ElementKindsTest() {
        p = &Peg(u"P", 0, 10);
        a = &Drawing(u"A", 0, "AA");
        e = &Effect(u"E");
        q = &Parameters(u"Q");
        auto camera = CreateDefaultCameraLevel(u"C", scene->NewLevelId());
        c = camera.get();
        EXPECT_TRUE(scene->AddLevel(std::move(camera)));
        const auto id = [](const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); };
        Place(id(*p) + ":1 " + id(*a) + ":2 " + id(*e) + ":2 " + id(*q) + ":3 " + id(*c) + ":1");
        AttachAndBuild();
    }

    AS_PegLevelObj* p = nullptr;
    AS_VectorGraphicLevelObj* a = nullptr;
    AS_EffectLevel* e = nullptr;
    AS_ParamGroupLevel* q = nullptr;
    AS_DopeSheetLevelObj* c = nullptr;
};

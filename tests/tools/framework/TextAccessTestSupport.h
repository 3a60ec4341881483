#pragma once
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"
#include "tests/render/views/ViewTestSupport.h"

#include "tools/framework/DT_TextAccess.h"

#include "render/views/JyxAppCommandInterface.h"

#include "drawing/GR_PenStyleManager.h"
#include "drawing/GR_TextNode.h"
#include "drawing/text/FUI_FontPropObservable.h"
#include "drawing/text/GR_TextLayer.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/UT_CommandHistory.h"

#include <Qt>

#include <cstdint>
#include <memory>
#include <vector>

// The text tool as far as undo is concerned: its state is the node path of the object the
// text access edits, and it counts the font-property changes the manager forwards to it.
class TextPathTool : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] bool Supports(std::uint32_t mask) const override {
        return HasCapabilities(CDrawTool::kEditsSelection, mask);
    }
    [[nodiscard]] bool HasSelection() override { return Access().GetTextLayer() != nullptr; }
    void OnFontPropertiesChanged(const OB_FontPropUpdateData& /*update*/) override { ++fontUpdates; }
    bool WriteSelection(DB_Archive& archive) override {
        const UT_NodePath& path = Access().GetTextLayer() != nullptr ? Access().GetNodePath() : UT_NodePath();
        archive.WriteInt32(static_cast<std::int32_t>(path.GetLength()));
        for (const std::uint32_t index : path.GetIndexes()) archive.WriteInt32(static_cast<std::int32_t>(index));
        return true;
    }
    bool ReadSelection(DB_Archive& archive) override {
        UT_NodePath path;
        const std::size_t length = archive.ReadCount(4);
        for (std::size_t i = 0; i < length; ++i) path.Append(static_cast<std::uint32_t>(archive.ReadInt32()));
        Access().SetNodePath(path);
        return true;
    }
    [[nodiscard]] DT_TextAccess& Access() const {
        return dynamic_cast<DT_VectorToolContext*>(GetToolContext())->GetTextAccess();
    }

    int fontUpdates = 0;
};

inline std::unique_ptr<CDrawTool> MakeTextPathTool(std::int32_t id, DT_ToolContext* context) {
    if (id != DT_DrawingToolManager::kTextTool || dynamic_cast<DT_VectorToolContext*>(context) == nullptr)
        return nullptr;
    return std::make_unique<TextPathTool>(context);
}

// Counts the font-property broadcasts it hears.
class FontPropSpy : public FUI_FontPropObserverInterface {
public:
    FontPropSpy() { FUI_FontPropObservable::instance().AddObserver(this); }
    ~FontPropSpy() override { FUI_FontPropObservable::instance().RemoveObserver(this); }
    FontPropSpy(const FontPropSpy&) = delete;
    FontPropSpy& operator=(const FontPropSpy&) = delete;
    void Update(const OB_FontPropUpdateData& data) override { heard.push_back(data.property); }

    std::vector<std::int32_t> heard;
};

// A manager with the text tool current and active, the application pointing at it, fresh
// shared font properties and the pens initialised; the text access of the vector context.
class TextAccessTest : public ManagerTest {
public:
    TextAccessTest() {
        DT_DrawingToolManager::InstallToolMaker(&MakeTextPathTool);
        (void)Make();
        DT_DrawingToolManager::InstallToolMaker(nullptr);
        manager->SetActive(true);
        manager->SetCurrentTool(DT_DrawingToolManager::kTextTool);
        services.toolManager = manager.get();
        m_saved = g_AppCommandInterface;
        g_AppCommandInterface = &services;
        FUI_FontPropObservable::instance().GetProperties() = FUI_FontProps();
        GR_PenStyleManager::Instance().Initialize();
    }
    ~TextAccessTest() override {
        g_AppCommandInterface = m_saved;
        FUI_FontPropObservable::instance().GetProperties() = FUI_FontProps();
    }

    [[nodiscard]] DT_VectorToolContext& Context() const {
        return *dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
    }
    [[nodiscard]] DT_TextAccess& Text() const { return Context().GetTextAccess(); }
    [[nodiscard]] TextPathTool& Tool() const { return *dynamic_cast<TextPathTool*>(manager->GetCurrentTool()); }
    // The text of the drawing's first text object; empty without one.
    [[nodiscard]] UT_String FirstText() const {
        const GR_TextNode* node = DrawingAt(0)->GetFirstTextNode();
        return node != nullptr && node->GetTextLayer() != nullptr ? node->GetTextLayer()->GetText() : UT_String();
    }

    // One key with the modifier bits held.
    void Key(std::int32_t code, const UT_String& typed = {}, std::uint32_t modifiers = 0) {
        manager->keys = modifiers;
        Text().TypeKey(PL_KeyCode(code), typed);
        manager->keys = 0;
    }
    void Type(const UT_String& characters) {
        for (const char16_t c : characters) Key(Qt::Key_A, UT_String(1, c));
    }
    // A new object at the origin with the text typed into it, no undo step left behind.
    void NewObject(const UT_String& characters = {}) {
        ASSERT_NE(Text().NewTextObject({0, 0}, false), nullptr);
        if (!characters.empty()) {
            ASSERT_TRUE(Text().GetTextLayer()->InsertText(characters));
        }
        History().Init();
    }

    FakeCommandServices services;

private:
    JyxAppCommandInterface* m_saved = nullptr;
};

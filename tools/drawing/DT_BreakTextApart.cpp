/*
 * Replaces each selected text object by smaller pieces inside one command history group.
 * DT_BreakTextApart copies the selection and passes each text to breakOne, which counts its
 * characters and either splits it into one-character objects or turns a single character into
 * outline strokes, then deletes the source. The pieces are gathered in an Outcome, which also
 * starts with the layers selected before, and become the selection once the group is closed.
 * Pieces must be made before their source is deleted, because text, format and placement are read
 * from it.
 */
#include "tools/drawing/DT_BreakTextApart.h"

#include "tools/drawing/DT_TransformSelection.h"
#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_SwapTextLayerCommand.h"
#include "tools/framework/DT_TextAccess.h"
#include "tools/framework/DT_ToolContext.h"
#include "editing/RM_CursorManagerInterface.h"

#include "gui/GUT_WaitCursor.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/text/GR_TextLayer.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_NodePath.h"

#include <memory>
#include <set>
#include <vector>

namespace break_text_apart {

// These two characters produce no object of their own, but they still count as characters.
constexpr char16_t kSpace = 32;
constexpr char16_t kCarriageReturn = 13;

// What the run selects when it ends.
struct Outcome {
    // Pointers to objects that belong to the drawing; nothing here deletes them.
    std::vector<GR_Layer*> layers;
    std::vector<GR_TextLayer*> texts;
};

// In UTF-16 a character beyond the basic plane is a high surrogate followed directly by a low one.
bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The UTF-16 length of the character starting at the index: 2 for a surrogate pair.
std::size_t characterLength(const UT_String& text, std::size_t index) {
    // A high surrogate at the end of the text, or one without a low surrogate after it, counts as
    // a character of length 1, so loops stepping by this length always advance and never pass the
    // end.
    return isHighSurrogate(text[index]) && index + 1 < text.size() && isLowSurrogate(text[index + 1]) ? 2 : 1;
}

// An "A" followed by one surrogate pair has three units but counts as 2. breakOne relies on this:
// a lone pair counts as 1 and becomes strokes instead of being split.
std::size_t characterCount(const UT_String& text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) ++count;
    return count;
}

// One text object holding only the character, placed where it stood in the source and given
// the format the source has at it.
void makeCharacterObject(DT_TextAccess& access, GR_TextLayer& source, const UT_String& character,
                         GR_Point2d origin, Outcome& outcome) {
    GR_TextNode* node = access.NewTextObject({0, 0}, true, &source, {0, 0});
    GR_TextLayer* layer = node != nullptr ? node->GetTextLayer() : nullptr;
    if (layer == nullptr) return;
    // Everything is selected before the insertion, and again before the format setters, so that
    // the new character is covered when they run.
    layer->SelectAll();
    (void)layer->InsertText(character);
    layer->SetFixedWidth(false);
    layer->SetAlignment(0);
    // The character's origin is in the source's own coordinates, so it is combined with the
    // source's placement; a turned or scaled text keeps its pieces in line.
    layer->SetPlacement(GR_Matrix2d::Translation(origin).Multiply(source.GetPlacement()));
    layer->SelectAll();
    // This is the format at the source's cursor, so the caller must already have moved the cursor
    // past the character being copied.
    const GR_TextFormat& format = source.GetCursorFormat();
    (void)layer->SetColorId(format.colorId);
    (void)layer->SetFont(format.font);
    (void)layer->SetSize(format.size);
    (void)layer->SetItalic(format.italic);
    (void)layer->SetBold(format.bold);
    layer->SetReservedA(0);
    (void)layer->SetSpacing(0);
    (void)layer->SetKerning(false);
    outcome.texts.push_back(layer);
}

// One object per visible character. The layout gives one origin per UTF-16 unit or one per
// character; a surrogate pair is always one character.
void splitIntoCharacters(DT_TextAccess& access, GR_TextLayer& source, const UT_String& text, Outcome& outcome) {
    std::vector<GR_Point2d> origins;
    (void)source.GetCharOrigins(origins);
    // For "A" and one surrogate pair, three origins mean one per unit and two mean one per
    // character. Without pairs both ways of indexing agree.
    const bool perUnit = origins.size() >= text.size();
    (void)source.MoveToStart();
    // Counts characters while i counts units; the two drift apart by one after each surrogate
    // pair.
    std::size_t ordinal = 0;
    for (std::size_t i = 0; i < text.size(); ++ordinal) {
        const std::size_t length = characterLength(text, i);
        // The cursor moves one step per unit, for skipped characters too, so that it stands just
        // behind the current character when makeCharacterObject reads the format.
        for (std::size_t step = 0; step < length; ++step) (void)source.MoveRight();
        const std::size_t originIndex = perUnit ? i : ordinal;
        const char16_t first = text[i];
        if (first != kSpace && first != kCarriageReturn) {
            // If the layout gave too few origins, the character is placed at the source's own
            // origin.
            const GR_Point2d origin = originIndex < origins.size() ? origins[originIndex] : GR_Point2d{};
            makeCharacterObject(access, source, text.substr(i, length), origin, outcome);
        }
        i += length;
    }
}

// The glyph outlines of a one-character text as a new top layer, placed like the text.
void convertToStrokes(DT_VectorToolContext& context, const GR_TextLayer& source, Outcome& outcome) {
    // The converted drawing is owned here, and glyphs points into it, so its strokes must be
    // copied before this function returns.
    const std::unique_ptr<GR_VectorDrawingObj> outlines = source.ConvertToDrawing();
    const GR_LayerNode* node = outlines != nullptr ? outlines->GetFirstLayerNode() : nullptr;
    const GR_Layer* glyphs = node != nullptr ? node->GetLayer() : nullptr;
    // Leaves before any recording or change has been opened.
    if (glyphs == nullptr) return;

    GR_DrawingAccess& access = context.GetDrawingAccess();
    context.BeginUndoRecording(UT_GetLocalizedString("Convert to drawing"));
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* layer = access.InsertLayerAfter(0, nullptr);
    if (layer != nullptr) {
        for (int i = 0; i < glyphs->GetStrokeCount(); ++i) {
            const GR_ColoredBezierPath2d path = glyphs->GetStroke(i)->MakeColoredPath();
            (void)access.CreateStroke(&path, layer);
        }
    }
    // Both brackets are closed even when no layer could be inserted; the null test comes only
    // afterwards.
    access.EndChange();
    context.EndUndoRecording();
    if (layer == nullptr) return;

    // The copied outlines are still in the text's local coordinates. A selection holding just the
    // new layer is transformed by the source's placement to bring them where the text stood.
    DT_DrawingSelection only;
    (void)only.SelectNode(*layer);
    DT_TransformSelection(context, only, source.GetPlacement(), true, {});
    DT_Selection* live = context.GetSelection();
    if (live == nullptr) return;
    const auto& placed = live->GetDrawingSelection().GetLayerSelections();
    // The layer is taken from the live selection after the transform, not from the pointer
    // inserted above.
    if (!placed.empty()) outcome.layers.push_back(placed.begin()->first);
}

void deleteSource(DT_VectorToolContext& context, UT_CommandHistory& history, GR_TextLayer& source) {
    GR_TextNode* node = source.GetNode();
    if (node == nullptr) return;
    // The removal runs as a command through the history, so it joins the group the caller has
    // open.
    DT_SwapTextLayerCommand remove(node, UT_NodePath(node), context.GetVectorDrawing(), DT_TextSwapKind::kRemove,
                                   nullptr);
    (void)history.Execute(remove, UT_GetLocalizedString("Delete Text"));
}

void breakOne(DT_VectorToolContext& context, UT_CommandHistory& history, GR_TextLayer& source, Outcome& outcome) {
    DT_TextAccess& access = context.GetTextAccess();
    source.SelectAll();
    const UT_String text = source.GetSelectedText();
    // An empty text matches neither branch and is only deleted. A text of two spaces counts 2,
    // yields no objects, and is deleted as well.
    const std::size_t count = characterCount(text);
    if (count > 1) {
        splitIntoCharacters(access, source, text, outcome);
    } else if (count == 1) {
        convertToStrokes(context, source, outcome);
    }
    deleteSource(context, history, source);
}

void selectOutcome(DT_VectorToolContext& context, const Outcome& outcome) {
    DT_Selection* live = context.GetSelection();
    if (live == nullptr) return;
    DT_DrawingSelection& selection = live->GetDrawingSelection();
    // Cleared first, so that what is left from the deleted sources and the transforms does not
    // stay selected.
    selection.Clear();
    for (GR_Layer* layer : outcome.layers) (void)selection.SelectNode(*layer);
    for (GR_TextLayer* text : outcome.texts) (void)selection.SelectTextLayer(*text);
    live->Save(context);
}

}  // namespace break_text_apart

void DT_BreakTextApart(DT_VectorToolContext& context) {
    using namespace break_text_apart;
    GR_VectorDrawingObj* drawing = context.GetVectorDrawing();
    UT_CommandHistory* history = context.GetCommandHistory();
    if (drawing == nullptr || history == nullptr || context.GetSelection() == nullptr) return;
    if (drawing->GetLayerCount() == 0 && drawing->GetFirstTextNode() == nullptr) return;

    std::unique_ptr<GUT_WaitCursorInterface> wait;
    if (RM_CursorManagerInterface* cursors = RM_CursorManagerInterface::Get()) cursors->CreateWaitCursor(wait);
    DT_TextAccess& access = context.GetTextAccess();
    // A copy, because converting and transforming change the live selection while the loops below
    // walk through this one.
    const DT_DrawingSelection selection = context.GetSelection()->GetDrawingSelection();
    history->BeginGroup();
    Outcome outcome;
    // Layers that were already selected are carried over unchanged.
    for (const auto& entry : selection.GetLayerSelections()) outcome.layers.push_back(entry.first);
    for (GR_TextLayer* source : selection.GetTextLayers())
        if (source != nullptr) breakOne(context, *history, *source, outcome);
    // Closes the group before the new selection is made and saved.
    history->EndGroup(UT_GetLocalizedString("Break Text Apart"));
    selectOutcome(context, outcome);
    access.SetTextLayer(nullptr);
}

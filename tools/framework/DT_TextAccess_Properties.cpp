// The text access's font properties: applying the shared font properties to the current text
// object, and reading the properties at the caret back into them and into the pen.
#include "tools/framework/DT_TextAccess.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/CPenStyle.h"
#include "drawing/GR_PenStyleManager.h"
#include "drawing/text/GR_TextLayer.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_UniqueId.h"

#include <QWidget>

#include <algorithm>

namespace text_access_properties {

using Data = OB_FontPropUpdateData;

// Character properties change only the typing format when nothing is selected, and are
// recorded only when they change selected text.
bool isCharacterProperty(std::int32_t id) {
    // kAll lies in this range, so applying the whole set with nothing selected counts as a
    // character change and leaves no undo step.
    return (id >= Data::kAll && id <= Data::kVariant) || id == Data::kSpacing || id == Data::kKerning;
}

// The two variants exclude each other: the opposite flag is cleared before the wanted one is set,
// so the layer does not carry both on return. A value other than 1 or 2 clears both.
void applyVariant(GR_TextLayer& layer, std::int32_t variant) {
    if (variant == 1) {
        (void)layer.SetVariantB(false);
        (void)layer.SetVariantA(true);
    } else if (variant == 2) {
        (void)layer.SetVariantA(false);
        (void)layer.SetVariantB(true);
    } else {
        (void)layer.SetVariantA(false);
        (void)layer.SetVariantB(false);
    }
}

DT_DrawingToolManager* managerOf(const DT_VectorToolContext* context) {
    return context != nullptr ? context->GetManager() : nullptr;
}

}  // namespace text_access_properties

// Copies one shared property into the given layer and the same value into the mirror, so the
// mirror holds what was last applied. The layer is the working copy of ApplyFontProperty, which
// decides afterwards whether the change is recorded. An id without a case changes nothing.
void DT_TextAccess::ApplyProperty(std::int32_t id, GR_TextLayer& layer) {
    using Data = OB_FontPropUpdateData;
    FUI_FontProps& shared = FUI_FontPropObservable::instance().GetProperties();
    // A reference and not a copy: the colour case writes shared.format.colorId and then reads the
    // new value through this name.
    const GR_TextFormat& format = shared.format;
    switch (id) {
    case Data::kFont: (void)layer.SetFont(format.font); m_mirror.format.font = format.font; break;
    case Data::kSize: (void)layer.SetSize(format.size); m_mirror.format.size = format.size; break;
    case Data::kBold: (void)layer.SetBold(format.bold); m_mirror.format.bold = format.bold; break;
    case Data::kItalic: (void)layer.SetItalic(format.italic); m_mirror.format.italic = format.italic; break;
    case Data::kVariant:
        text_access_properties::applyVariant(layer, shared.GetVariant());
        m_mirror.SetVariant(shared.GetVariant());
        break;
    case Data::kAlignment: layer.SetAlignment(shared.alignment); m_mirror.alignment = shared.alignment; break;
    case Data::kSpacing: (void)layer.SetSpacing(format.spacing); m_mirror.format.spacing = format.spacing; break;
    case Data::kKerning: (void)layer.SetKerning(format.kerning); m_mirror.format.kerning = format.kerning; break;
    case Data::kReservedA: layer.SetReservedA(shared.reservedA); m_mirror.reservedA = shared.reservedA; break;
    case Data::kReservedB: layer.SetReservedB(shared.reservedB); m_mirror.reservedB = shared.reservedB; break;
    case Data::kIndent: layer.SetIndent(shared.indent); m_mirror.indent = shared.indent; break;
    case Data::kLineSpacing: layer.SetLineSpacing(shared.lineSpacing); m_mirror.lineSpacing = shared.lineSpacing; break;
    // The current pen's line colour takes precedence and is stored in the shared properties first.
    // Without a current pen the colour already stored there is applied.
    case Data::kColor:
        if (const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle())
            shared.format.colorId = static_cast<std::uint64_t>(pen->GetLineColorId().GetValue());
        (void)layer.SetColorId(format.colorId);
        m_mirror.format.colorId = format.colorId;
        break;
    default: break;
    }
}

// The widget is held by a QPointer, which turns null when the widget is destroyed, so the test
// also covers a canvas that has gone since SetFocusWidget.
void DT_TextAccess::GiveFocus() {
    if (m_focusWidget == nullptr) return;
    m_focusWidget->activateWindow();
    m_focusWidget->setFocus(Qt::OtherFocusReason);
}

GR_TextLayer* DT_TextAccess::ApplyFontProperty(const OB_FontPropUpdateData& change, bool giveFocus) {
    using Data = OB_FontPropUpdateData;
    (void)ResolveTextLayer();
    // Closes the typing step even when the property turns out to change nothing, so the next typed
    // key starts an undo step of its own.
    m_typingOpen = false;
    if (m_textLayer != nullptr && change.property == Data::kReread) {
        SyncFontProperties();
    } else if (m_textLayer != nullptr) {
        // Read from the live layer before the copy is edited. It decides below whether a character
        // property touched text or just the format for the next typed character.
        const bool hasSelection = !m_textLayer->GetSelectedText().empty();
        std::unique_ptr<GR_TextLayer> copy = CloneTextLayer();
        if (change.property == Data::kAll) {
            // The list supplies the single ids, because ApplyProperty is written for one property
            // at a time.
            for (const std::int32_t id : Data::kApplyOrder) ApplyProperty(id, *copy);
        } else {
            ApplyProperty(change.property, *copy);
        }
        if (giveFocus) GiveFocus();
        // With only a caret, a recordable change of bold is written straight into the live layer
        // without an undo step; with a word selected it goes through RecordChange. Alignment is
        // recorded in both cases. A change whose flag is false is not recorded at all.
        const bool record =
            change.flag && (!text_access_properties::isCharacterProperty(change.property) || hasSelection);
        if (record) {
            RecordChange(std::move(copy), UT_GetLocalizedString(kPropertyKey, "DT_Strings"),
                         DT_TextSwapKind::kReplaceText);
        } else {
            *m_textLayer = *copy;
            (void)ResolveTextLayer();
        }
    }
    RenewVersion();
    return m_textLayer;
}

// The format is the one at the caret, while alignment, indent and line spacing are asked of the
// layer as a whole.
void DT_TextAccess::ReadProperties(const GR_TextLayer& layer) {
    m_mirror.format = layer.GetCursorFormat();
    m_mirror.alignment = layer.GetAlignment();
    m_mirror.reservedA = layer.GetReservedA();
    m_mirror.reservedB = layer.GetReservedB();
    m_mirror.indent = layer.GetIndent();
    m_mirror.lineSpacing = layer.GetLineSpacing();
}

void DT_TextAccess::SyncFontProperties() {
    if (m_textLayer == nullptr) return;
    ReadProperties(*m_textLayer);
    FUI_FontPropObservable& fonts = FUI_FontPropObservable::instance();
    // A copy, unlike the reference in ApplyProperty: the new values reach the shared properties
    // together through Change, and fields not assigned here keep their present values.
    FUI_FontProps shared = fonts.GetProperties();
    shared.format = m_mirror.format;
    shared.alignment = m_mirror.alignment;
    shared.reservedA = m_mirror.reservedA;
    shared.reservedB = m_mirror.reservedB;
    shared.indent = m_mirror.indent;
    shared.lineSpacing = m_mirror.lineSpacing;
    DT_DrawingToolManager* manager = text_access_properties::managerOf(m_context);
    // The false flag keeps this from becoming an edit: if the update comes back to
    // ApplyFontProperty, it is applied without an undo step.
    fonts.Change(shared, manager, OB_FontPropUpdateData{OB_FontPropUpdateData::kAll, false});
    if (CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle()) {
        constexpr int kWordBits = 32;
        const std::uint64_t id = m_mirror.format.colorId;
        // The 64-bit colour id is split into its high and low 32-bit words. For example
        // 0x0000000500000007 gives the words 5 and 7.
        pen->SetLineColorId(UT_UniqueId(static_cast<std::uint32_t>(id >> kWordBits), static_cast<std::uint32_t>(id)));
        OB_PenStyleUpdateData data;
        data.code = ToInt(GR_PenStyleChange::kLineColor);
        GR_PenStyleObservable::Instance().NotifyObservers(manager, data);
    }
}

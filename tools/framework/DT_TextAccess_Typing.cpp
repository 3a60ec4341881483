// The text access's keyboard and clipboard. Text is UTF-16: the caret and the deletions step
// over a surrogate pair as one character, and typed or pasted text is cleaned (DT_TextAccess::
// CleanText) before it reaches the text layer. A run of typing, deleting and line breaks is one
// undo step; navigation, a click, a property change or a new object closes it, and a paste or
// an input-method commit always opens a step of its own.
#include "tools/framework/DT_TextAccess.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/text/GR_TextLayer.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <QClipboard>
#include <QGuiApplication>

namespace text_access_typing {

constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kFirstPrintable = 32;
constexpr char16_t kDelete = 127;
constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Whether the position lies between the two halves of a surrogate pair of the text.
bool splitsPair(const UT_String& text, std::int64_t position) {
    if (position <= 0 || position >= static_cast<std::int64_t>(text.size())) return false;
    const auto at = static_cast<std::size_t>(position);
    return isHighSurrogate(text[at - 1]) && isLowSurrogate(text[at]);
}

void toClipboard(const UT_String& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdU16String(text), QClipboard::Clipboard);
}

UT_String fromClipboard() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard != nullptr ? UT_String(clipboard->text(QClipboard::Clipboard).toStdU16String()) : UT_String();
}

// The caret moved by one character; a selection collapses to its end on that side.
void moveCaret(GR_TextLayer& layer, bool left) {
    const bool hadSelection = layer.GetSelectionExtent() != 0;
    (void)(left ? layer.MoveLeft() : layer.MoveRight());
    if (hadSelection) return;
    const UT_String text = layer.GetText();
    if (splitsPair(text, layer.GetCursorPosition())) (void)(left ? layer.MoveLeft() : layer.MoveRight());
}

// The selection grows or shrinks by one character.
void extendSelection(GR_TextLayer& layer, bool left) {
    left ? layer.ExtendSelectionLeft() : layer.ExtendSelectionRight();
    const UT_String text = layer.GetText();
    const std::int64_t end = static_cast<std::int64_t>(layer.GetSelectionAnchor()) + layer.GetSelectionExtent();
    if (splitsPair(text, end)) left ? layer.ExtendSelectionLeft() : layer.ExtendSelectionRight();
}

// Deletes the selection, or the character before (backward) or after the caret.
bool deleteCharacter(GR_TextLayer& layer, bool backward) {
    if (layer.GetSelectionExtent() != 0) return backward ? layer.DeleteBackward() : layer.DeleteForward();
    const UT_String text = layer.GetText();
    const std::int64_t position = layer.GetCursorPosition();
    const bool pair = splitsPair(text, backward ? position - 1 : position + 1);
    bool changed = backward ? layer.DeleteBackward() : layer.DeleteForward();
    if (changed && pair) changed = backward ? layer.DeleteBackward() : layer.DeleteForward();
    return changed;
}

bool insertText(GR_TextLayer& layer, const UT_String& text) {
    if (text.empty()) return false;
    return layer.InsertText(text);
}

}  // namespace text_access_typing

// What a key did to the working copy and how it is recorded.
struct DT_TextAccess::KeyOutcome {
    enum class Kind {
        kNothing,     // no undo step, the copy dropped
        kChange,      // part of the open typing step, or the first of a new one
        kNewStep,     // always a typing step of its own
        kNavigation,  // closes the typing step, the copy applied
        kSelection,   // the copy applied, the typing step left as it is
    };
    Kind kind = Kind::kNothing;
    bool changed = false;
};

UT_String DT_TextAccess::CleanText(const UT_String& text) {
    using namespace text_access_typing;
    UT_String clean;
    clean.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            clean.push_back(c);
            clean.push_back(text[++i]);
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            clean.push_back(kReplacement);
        } else if (c == kCarriageReturn || c == kLineFeed) {
            if (c == kLineFeed && i > 0 && text[i - 1] == kCarriageReturn) continue;
            clean.push_back(kCarriageReturn);
        } else if (c == kTab || (c >= kFirstPrintable && c != kDelete)) {
            clean.push_back(c);
        }
    }
    return clean;
}

DT_TextAccess::KeyOutcome DT_TextAccess::ControlKey(std::int32_t key, bool shift, GR_TextLayer& copy) {
    using Kind = KeyOutcome::Kind;
    switch (key) {
    case Qt::Key_X: {
        const UT_String selected = copy.GetSelectedText();
        if (selected.empty()) return {};
        text_access_typing::toClipboard(selected);
        return {Kind::kChange, text_access_typing::deleteCharacter(copy, true)};
    }
    case Qt::Key_A:
        if (!shift) copy.SelectAll();
        return {Kind::kSelection, false};
    case Qt::Key_C:
        if (const UT_String selected = copy.GetSelectedText(); !selected.empty())
            text_access_typing::toClipboard(selected);
        return {};
    case Qt::Key_V: {
        const UT_String pasted = CleanText(text_access_typing::fromClipboard());
        return {Kind::kNewStep, text_access_typing::insertText(copy, pasted)};
    }
    default:
        return {};
    }
}

DT_TextAccess::KeyOutcome DT_TextAccess::PlainKey(std::int32_t key, bool shift, const UT_String& text,
                                                  GR_TextLayer& copy) {
    using Kind = KeyOutcome::Kind;
    using namespace text_access_typing;
    switch (key) {
    case Qt::Key_Tab: return {Kind::kChange, copy.InsertChar(kTab)};
    case Qt::Key_Return:
    case Qt::Key_Enter: return {Kind::kChange, copy.InsertChar(kCarriageReturn)};
    case Qt::Key_Backspace: return {Kind::kChange, deleteCharacter(copy, true)};
    case Qt::Key_Delete: return {Kind::kChange, deleteCharacter(copy, false)};
    case Qt::Key_Home:
        shift ? copy.SelectToStart() : (void)copy.MoveToStart();
        return {Kind::kNavigation, false};
    case Qt::Key_End:
        shift ? copy.SelectToEnd() : (void)copy.MoveToEnd();
        return {Kind::kNavigation, false};
    case Qt::Key_Left:
    case Qt::Key_Right:
        shift ? extendSelection(copy, key == Qt::Key_Left) : moveCaret(copy, key == Qt::Key_Left);
        return {Kind::kNavigation, false};
    case Qt::Key_Insert:
    case Qt::Key_Up:
    case Qt::Key_Down: return {};
    default: break;
    }
    // A key that types nothing (a modifier, a function key) leaves the text and the history alone.
    const UT_String typed = CleanText(text);
    if (PL_KeyCode(key).IsModifierKey() || typed.empty()) return {};
    return {Kind::kChange, insertText(copy, typed)};
}

bool DT_TextAccess::IsTypingStepOpen() const noexcept {
    if (!m_typingOpen) return false;
    // Any undo, redo or other recorded step since the typing step began closes it: typing on
    // would otherwise change the text without a step of its own.
    const UT_CommandHistory* history = m_context != nullptr ? m_context->GetCommandHistory() : nullptr;
    return history == nullptr ||
           (history->GetUndoCount() == m_typingUndoCount && history->GetRedoCount() == m_typingRedoCount);
}

void DT_TextAccess::OpenTypingStep(std::unique_ptr<GR_TextLayer> copy) {
    RecordChange(std::move(copy), UT_GetLocalizedString(kTypingKey, "DT_Strings"), DT_TextSwapKind::kReplaceText);
    m_typingOpen = m_textLayer != nullptr;
    if (const UT_CommandHistory* history = m_context != nullptr ? m_context->GetCommandHistory() : nullptr) {
        m_typingUndoCount = history->GetUndoCount();
        m_typingRedoCount = history->GetRedoCount();
    }
}

void DT_TextAccess::FinishKey(const KeyOutcome& outcome, std::unique_ptr<GR_TextLayer> copy) {
    using Kind = KeyOutcome::Kind;
    switch (outcome.kind) {
    case Kind::kNothing: return;
    case Kind::kNavigation:
        m_typingOpen = false;
        ApplyCopy(std::move(copy));
        break;
    case Kind::kSelection: ApplyCopy(std::move(copy)); break;
    case Kind::kNewStep: OpenTypingStep(std::move(copy)); break;
    case Kind::kChange:
        if (!IsTypingStepOpen()) {
            OpenTypingStep(std::move(copy));
        } else if (outcome.changed) {
            ApplyCopy(std::move(copy));
        }
        break;
    }
    RenewVersion();
}

void DT_TextAccess::TypeKey(PL_KeyCode key, const UT_String& text) {
    if (ResolveTextLayer() == nullptr) return;
    DT_DrawingToolManager* manager = m_context != nullptr ? m_context->GetManager() : nullptr;
    const PL_KeyModifiers modifiers = manager != nullptr ? manager->ReadModifiers() : PL_KeyModifiers(true);
    std::unique_ptr<GR_TextLayer> copy = CloneTextLayer();
    if (modifiers.IsControlDown() && key.GetCode() == Qt::Key_Z) {
        m_typingOpen = false;
        if (UT_CommandHistory* history = m_context->GetCommandHistory())
            (void)(modifiers.IsShiftDown() ? history->Redo() : history->Undo());
        return;
    }
    const KeyOutcome outcome = modifiers.IsControlDown() ? ControlKey(key.GetCode(), modifiers.IsShiftDown(), *copy)
                                                         : PlainKey(key.GetCode(), modifiers.IsShiftDown(), text, *copy);
    FinishKey(outcome, std::move(copy));
}

void DT_TextAccess::CommitInput(const UT_String& text) {
    if (ResolveTextLayer() == nullptr) return;
    std::unique_ptr<GR_TextLayer> copy = CloneTextLayer();
    const bool changed = text_access_typing::insertText(*copy, CleanText(text));
    if (!changed) return;
    FinishKey({KeyOutcome::Kind::kNewStep, changed}, std::move(copy));
}

void DT_TextAccess::Copy() {
    if (ResolveTextLayer() == nullptr) return;
    if (const UT_String selected = m_textLayer->GetSelectedText(); !selected.empty())
        text_access_typing::toClipboard(selected);
}

void DT_TextAccess::Cut() {
    if (ResolveTextLayer() == nullptr) return;
    std::unique_ptr<GR_TextLayer> copy = CloneTextLayer();
    const KeyOutcome outcome = ControlKey(Qt::Key_X, false, *copy);
    FinishKey(outcome, std::move(copy));
}

void DT_TextAccess::Paste() {
    if (ResolveTextLayer() == nullptr) return;
    if (text_access_typing::fromClipboard().empty()) return;
    std::unique_ptr<GR_TextLayer> copy = CloneTextLayer();
    const KeyOutcome outcome = ControlKey(Qt::Key_V, false, *copy);
    FinishKey(outcome, std::move(copy));
}

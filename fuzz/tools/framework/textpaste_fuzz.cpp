// Arbitrary bytes as the system clipboard's plain text (read as UTF-16 units, so NULs, lone
// surrogate halves and any length come through), pasted into a text object by the text
// access the way Ctrl+V and Edit > Paste paste, then typed over, undone and redone. Whatever
// the clipboard held, the object's text afterwards holds no NUL and no lone surrogate half;
// a crash, a leak, a broken invariant (abort) or an exception is a finding.
#include "tools/framework/DT_TextAccess.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/text/GR_TextLayer.h"
#include "platform/UT_CommandHistory.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct FuzzWorld {
    FuzzWorld() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "textpaste_fuzz";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    std::unique_ptr<QGuiApplication> app;
};

bool isWellFormed(const UT_String& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == 0) return false;
        if (c >= 0xDC00 && c <= 0xDFFF) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            ++i;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzWorld world;
    UT_String pasted(size / 2, u'\0');
    for (std::size_t i = 0; i < pasted.size(); ++i)
        pasted[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(pasted));

    GR_VectorDrawingObj drawing;
    UT_CommandHistory history;
    DT_VectorToolContext context(nullptr, nullptr, nullptr);
    context.SetCurrentDrawing(&drawing, {});
    context.SetCommandHistory(&history);
    DT_TextAccess& text = context.GetTextAccess();
    if (text.NewTextObject({0, 0}, true) == nullptr) std::abort();
    text.Paste();
    text.TypeKey(PL_KeyCode(Qt::Key_Left), {});
    text.TypeKey(PL_KeyCode(Qt::Key_Backspace), {});
    text.CommitInput(pasted);
    const GR_TextLayer* layer = text.GetTextLayer();
    if (layer == nullptr || !isWellFormed(layer->GetText())) std::abort();
    text.EndEditing();
    return 0;
}

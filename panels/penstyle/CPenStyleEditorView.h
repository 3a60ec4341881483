#pragma once
#include "color/CM_ColorEditorObserverInterface.h"
#include "drawing/GR_PenStyleManager.h"

#include <QtWidgets/QWidget>

#include <functional>

class CAnimationSetObj;

// The live preview of the current pen: its sizes drawn in the pen's colour (opaque black for a
// texture or a colour no palette holds). Observes the pen and the colour editors for its whole
// life and repaints on size, colour, pen and pressure changes and on edits of a colour's value.
// The brush-size indicator of the main window and the preview of the pen-style editor. Owned by
// its parent widget.
class CPenStyleEditorView : public QWidget,
                            public GR_PenStyleObserverInterface,
                            public CM_ColorEditorObserverInterface {
    Q_OBJECT

public:
    // The project whose current scene's palettes give the pen's colour.
    using ProjectSource = std::function<CAnimationSetObj*()>;

    CPenStyleEditorView(QWidget* parent, const QString& name);
    ~CPenStyleEditorView() override;

    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override;
    // A colour edited in the picker may be the pen's own: the preview is drawn again.
    void Update(const CM_ColorUpdateData& data) override;
    // The colour the pen is drawn in, red in the low byte, alpha in the high one.
    [[nodiscard]] static std::uint32_t PenColor();
    // Installed once by the application; none gives black.
    static void SetProjectSource(ProjectSource source);

protected:
    void paintEvent(QPaintEvent* event) override;
};

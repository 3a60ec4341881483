#pragma once
#include "panels/CUI_FavoriteColor.h"

#include "drawing/GR_PenStyleManager.h"
#include "platform/CM_ColorRGBA.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
class CUI_MainColorPickerHost;
class QByteArray;

// Ties the colour pots of one main-window layout to the pen: exactly one pot is selected, and a
// click on a pot makes its colour the pen colour; a pen colour chosen elsewhere (a swatch, the
// dropper) selects the pot of that RGB or recolours the selected pot, and the pen keeps the
// colour it was given; a new value of the entry the pen draws already leaves the pots as they
// are; a double-click edits the selected pot in the colour dialog as one undo step. Reads and
// writes the pots as the project's "colors.xml". A child of the layout's "colorFrame", so it
// goes with the layout; the pots belong to the layout as well.
class CUI_MainColorPickerMgr : public QObject, public GR_PenStyleObserverInterface {
    Q_OBJECT

public:
    // Runs the colour dialog on the selected pot's colour: 1 and the colour picked when
    // accepted. Tests replace the dialog through it.
    using ColorDialog = std::function<int(QWidget* parent, int userLevel, std::uint32_t& rgb)>;

    CUI_MainColorPickerMgr(QObject* parent, const QList<CUI_FavoriteColor*>& favourites,
                           CUI_MainColorPickerHost* host);
    ~CUI_MainColorPickerMgr() override;

    // Observes the pen, connects the pots and clicks the first one.
    virtual void Init();

    // The pots as "colors.xml": document type "colors", root "colorPots", one "color" per pot
    // with "r", "g", "b" (a pot without colour as 0, 0, 0), indented by 4. The file is replaced
    // whole or not at all: false, the old file kept, when it cannot be written.
    [[nodiscard]] bool SaveColors(const UT_String& path);
    // Gives the pots the colours of a file written by SaveColors, child node i for pot i (a
    // node that is no complete "color" element leaves its pot alone), then applies the
    // selected pot's colour. A missing or malformed file changes nothing.
    void LoadColors(const UT_String& path);
    // The same from the file's bytes; name stands for the file in messages.
    void LoadColorsFromBytes(const QByteArray& bytes, const QString& name);
    // The selected pot's RGB becomes the pen colour (nothing without a selected pot).
    void ApplySelectedColor();

    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override;

    // The pots file of the colours (alpha ignored), as SaveColors writes it.
    [[nodiscard]] static QByteArray FormatColors(const std::vector<CM_ColorRGBA>& colors);
    // The colour a pots file gives each of potCount pots in order, none for a pot it leaves
    // alone; none at all when the bytes are no well-formed document within the reader's bounds.
    [[nodiscard]] static std::optional<std::vector<std::optional<CM_ColorRGBA>>> ParseColors(const QByteArray& bytes,
                                                                                               const QString& name,
                                                                                               int potCount);

    [[nodiscard]] CUI_FavoriteColor* GetSelected() const { return m_selected; }
    // Whether the pen draws the colour the selected pot gave it last; false once a colour
    // chosen elsewhere took its place, even one of the same RGB.
    [[nodiscard]] bool GivesPenColor() const;
    [[nodiscard]] QList<CUI_FavoriteColor*> GetFavourites() const;
    [[nodiscard]] std::uint32_t GetLastApplied() const noexcept { return m_lastApplied; }
    void SetColorDialog(ColorDialog dialog) { m_dialog = std::move(dialog); }
    // The CUI_ColorPickerDlg run modally; the dialog of every manager until replaced.
    [[nodiscard]] static int RunColorPickerDialog(QWidget* parent, int userLevel, std::uint32_t& rgb);

public slots:
    void OnNewSelectedColor();
    void OnFavColorSelected(bool checked);
    // Edits the selected pot in the colour dialog; the edit is one undo step labelled by
    // "IDS_CUI_EDIT_COLOR".
    void EditSelectedColor();

private:
    // The RGB of the current pen's colour in the current scene; false for a texture or a
    // colour no palette holds.
    [[nodiscard]] bool GetPenRgb(std::uint32_t& rgb) const;

    QList<QPointer<CUI_FavoriteColor>> m_favourites;
    QPointer<CUI_FavoriteColor> m_selected;
    std::uint32_t m_lastApplied = 0;  // byte 0 red, 1 green, 2 blue
    UT_UniqueId m_appliedColorId;     // the pen's colour after the selected pot was applied
    UT_UniqueId m_followedColorId;    // the pen's colour the pots last saw
    CUI_MainColorPickerHost* m_host = nullptr;  // the application's
    ColorDialog m_dialog;
    bool m_observing = false;
};

#pragma once
#include "gui/UI_DialogController.h"

#include "platform/UT_String.h"

#include <QtGui/QImage>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;

// The properties of a texture entry: its name, size, tile flag and a 64 x 64 preview, with a
// browse button to take the picture of another image file. The caller reads the name, the
// image path (empty unless a readable file was chosen) and the tile flag after an accepted run.
class CUI_TexturePropertiesDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr const char* kFormPath = "forms/CUI_TexturePropertiesDlg.ui";
    static constexpr const char* kFolderKey = "TextureImport";
    static constexpr int kPreviewSize = 64;

    // preview: the entry's picture; a null image shows none.
    CUI_TexturePropertiesDlg(QWidget* parent, const UT_String& name, std::int32_t width, std::int32_t height, bool tile,
                             const QImage& preview = {});
    ~CUI_TexturePropertiesDlg() override;

    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    [[nodiscard]] const UT_String& GetImagePath() const noexcept { return m_imagePath; }
    [[nodiscard]] bool GetTile() const noexcept { return m_tile; }
    // The picture the preview label shows; null without one.
    [[nodiscard]] QImage GetPreview() const;
    // The 64 x 64 opaque preview of a picture.
    [[nodiscard]] static QImage MakePreview(const QImage& picture);

public slots:
    void Accept() override;
    void OnDirBrowse();

private:
    void ShowSize(std::int32_t width, std::int32_t height);

    UT_String m_name;
    UT_String m_imagePath;
    bool m_tile = false;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_widthEdit = nullptr;
    QLineEdit* m_heightEdit = nullptr;
    QCheckBox* m_tileBox = nullptr;
    QLabel* m_preview = nullptr;
};

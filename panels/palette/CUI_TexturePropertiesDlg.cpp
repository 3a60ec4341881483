#include "panels/palette/CUI_TexturePropertiesDlg.h"

#include "bitmap/BM_ImageFiles.h"
#include "gui/GUT_FileDialogs.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_QtString.h"

#include <QtGui/QImageReader>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <vector>

CUI_TexturePropertiesDlg::CUI_TexturePropertiesDlg(QWidget* parent, const UT_String& name, std::int32_t width,
                                                   std::int32_t height, bool tile, const QImage& preview)
    : UI_DialogController(parent, "CUI_TexturePropertiesDlg"), m_name(name), m_tile(tile) {
    if (!LoadForm(kFormPath, parent, true)) return;
    m_nameEdit = FindWidget<QLineEdit>("name");
    m_widthEdit = FindWidget<QLineEdit>("width");
    m_heightEdit = FindWidget<QLineEdit>("height");
    m_tileBox = FindWidget<QCheckBox>("tile");
    m_preview = FindWidget<QLabel>("preview");
    if (m_nameEdit != nullptr) m_nameEdit->setText(UT_QStringFromWString(name));
    for (QLineEdit* edit : {m_widthEdit, m_heightEdit})
        if (edit != nullptr) edit->setEnabled(false);
    ShowSize(width, height);
    if (m_tileBox != nullptr) m_tileBox->setChecked(tile);
    if (m_preview != nullptr && !preview.isNull()) m_preview->setPixmap(QPixmap::fromImage(preview));
    if (auto* browse = FindWidget<QAbstractButton>("browse"))
        connect(browse, &QAbstractButton::clicked, this, &CUI_TexturePropertiesDlg::OnDirBrowse);
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

CUI_TexturePropertiesDlg::~CUI_TexturePropertiesDlg() = default;

void CUI_TexturePropertiesDlg::ShowSize(std::int32_t width, std::int32_t height) {
    // Each size in the edit of its own name.
    if (m_widthEdit != nullptr) m_widthEdit->setText(QString::number(width));
    if (m_heightEdit != nullptr) m_heightEdit->setText(QString::number(height));
}

QImage CUI_TexturePropertiesDlg::GetPreview() const {
    if (m_preview == nullptr) return {};
    return m_preview->pixmap().toImage();
}

QImage CUI_TexturePropertiesDlg::MakePreview(const QImage& picture) {
    const QImage scaled = picture.scaled(kPreviewSize, kPreviewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    QImage preview(kPreviewSize, kPreviewSize, QImage::Format_RGB32);
    for (int y = 0; y < kPreviewSize; ++y)
        for (int x = 0; x < kPreviewSize; ++x) {
            const QRgb pixel = scaled.pixel(x, y);
            preview.setPixel(x, y, qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)));
        }
    return preview;
}

void CUI_TexturePropertiesDlg::OnDirBrowse() {
    UT_String defaultExtension;
    UT_String filter;
    (void)BM_GetImageFileFilter(defaultExtension, filter);
    PL_FileSpec documents;
    (void)documents.GetDocumentsFolder();
    std::vector<PL_FileSpec> files;
    GUT_GetOpenFileNames(files, true, documents.GetString(), filter, GetDialog(), kFolderKey, UT_String());
    if (files.size() != 1) return;
    m_imagePath = files.front().GetString();
    QImageReader reader(UT_QStringFromWString(m_imagePath));
    const QImage picture = reader.read();
    if (picture.isNull()) {
        m_imagePath.clear();
        return;
    }
    ShowSize(picture.width(), picture.height());
    if (m_preview != nullptr) m_preview->setPixmap(QPixmap::fromImage(MakePreview(picture)));
}

void CUI_TexturePropertiesDlg::Accept() {
    if (m_nameEdit != nullptr) m_name = UT_WStringFromQString(m_nameEdit->text());
    if (m_tileBox != nullptr) m_tile = m_tileBox->isChecked();
    UI_DialogController::Accept();
}

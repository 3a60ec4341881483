/*
 * Keeps a row of colour pots and the pen's line colour in step, and reads and writes the pots as
 * XML. A click runs from OnFavColorSelected through ApplySelectedColor to the host, which sets the
 * pen; a pen change made elsewhere arrives in OnPenStyleChanged and alters only the pots.
 * m_lastApplied and the two colour ids tell these directions apart, so both paths must keep them
 * current. Nothing is connected or observed until Init has run.
 */
#include "panels/CUI_MainColorPickerMgr.h"

#include "panels/CUI_ColorPickerDlg.h"
#include "panels/CUI_FavoriteColor.h"
#include "panels/CUI_MainColorPickerHost.h"
#include "panels/palette/CUI_EditFavoriteColorCommand.h"

#include "color/CM_Color.h"
#include "color/CM_PaletteList.h"
#include "persistence/DB_FileTransaction.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_XmlReader.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamWriter>
#include <QtXml/QDomDocument>

#include <algorithm>
#include <memory>

namespace {

constexpr char kPotsDocType[] = "colors";
constexpr char kPotsRoot[] = "colorPots";
// The writer and the reader share this name: with another one here, the entries of files saved
// before would be skipped on load.
constexpr char kPotElement[] = "color";
constexpr int kPotsIndent = 4;

// Red goes to bits 0 to 7, green to 8 to 15 and blue to 16 to 23; alpha is dropped. Red 255, green
// 128, blue 0 gives 255 + 128 * 256 = 33023, or 0x0080FF.
std::uint32_t PackRgb(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}

QColor UnpackRgb(std::uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFFu), static_cast<int>((rgb >> 8) & 0xFFu),
                  static_cast<int>((rgb >> 16) & 0xFFu), 255);
}

// The attribute as a colour byte; false when it is absent, empty or no number.
bool ReadChannel(const QDomElement& element, const char* name, int& value) {
    const QString text = element.attribute(QString::fromLatin1(name));
    if (text.isEmpty()) return false;
    bool ok = false;
    const int read = text.trimmed().toInt(&ok);
    if (!ok) return false;
    // Numbers out of range are accepted and limited: 300 reads as 255 and -5 as 0.
    value = std::clamp(read, 0, 255);
    return true;
}

}  // namespace

CUI_MainColorPickerMgr::CUI_MainColorPickerMgr(QObject* parent, const QList<CUI_FavoriteColor*>& favourites,
                                               CUI_MainColorPickerHost* host)
    : QObject(parent), m_host(host), m_dialog(&CUI_MainColorPickerMgr::RunColorPickerDialog) {
    for (CUI_FavoriteColor* pot : favourites) m_favourites.append(pot);
}

CUI_MainColorPickerMgr::~CUI_MainColorPickerMgr() {
    // Without this the observable would go on calling a destroyed manager. A manager that never
    // ran Init was not added.
    if (m_observing) GR_PenStyleObservable::Instance().RemoveObserver(this);
}

// Drops the pots that have been deleted, so positions count only the living ones. SaveColors and
// LoadColorsFromBytes both go by this list, and child node i of the file belongs to entry i of it.
QList<CUI_FavoriteColor*> CUI_MainColorPickerMgr::GetFavourites() const {
    QList<CUI_FavoriteColor*> pots;
    for (const QPointer<CUI_FavoriteColor>& pot : m_favourites)
        if (pot != nullptr) pots.append(pot.data());
    return pots;
}

// May be called again: m_observing keeps the observer from being added twice, and
// Qt::UniqueConnection does the same for the slots.
void CUI_MainColorPickerMgr::Init() {
    if (!m_observing) {
        GR_PenStyleObservable::Instance().AddObserver(this);
        m_observing = true;
    }
    const QList<CUI_FavoriteColor*> pots = GetFavourites();
    for (CUI_FavoriteColor* pot : pots) {
        connect(pot, &QAbstractButton::clicked, this, &CUI_MainColorPickerMgr::OnFavColorSelected,
                Qt::UniqueConnection);
        connect(pot, &CUI_FavoriteColor::doubleclicked, this, &CUI_MainColorPickerMgr::EditSelectedColor,
                Qt::UniqueConnection);
    }
    if (pots.isEmpty()) return;
    // click() does nothing on a disabled button, so the pot is enabled first. The click goes
    // through OnFavColorSelected, which selects the pot and gives the pen its colour.
    pots.front()->setEnabled(true);
    pots.front()->click();
}

void CUI_MainColorPickerMgr::OnNewSelectedColor() {}

void CUI_MainColorPickerMgr::OnFavColorSelected(bool /*checked*/) {
    // One slot serves all the pots and finds the clicked one through sender(), which is null when
    // the slot is called directly; such a call does nothing.
    auto* pot = qobject_cast<CUI_FavoriteColor*>(sender());
    if (pot == nullptr) return;
    if (m_selected != nullptr) m_selected->SetSelected(false);
    m_selected = pot;
    pot->SetSelected(true);
    ApplySelectedColor();
}

void CUI_MainColorPickerMgr::ApplySelectedColor() {
    if (m_selected == nullptr) return;
    // Recorded first: the notification the pen sends back then stops at the comparison.
    m_lastApplied = PackRgb(m_selected->GetColor());
    if (m_host != nullptr) m_host->SetPenColorFromRgb(m_lastApplied);
    // Read after the host has set the colour, because the host decides which palette entry the pen
    // takes for this RGB. Both ids then name that entry, so later changes to its value count as
    // the entry's own.
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    m_appliedColorId = pen != nullptr ? pen->GetLineColorId() : UT_UniqueId();
    m_followedColorId = m_appliedColorId;
}

bool CUI_MainColorPickerMgr::GivesPenColor() const {
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    return m_selected != nullptr && pen != nullptr && !m_appliedColorId.IsZero() &&
           pen->GetLineColorId() == m_appliedColorId;
}

// Looks the pen's colour id up in the project's palettes for the current scene, with scene number
// 0 when there is none. On false, rgb is left as it was.
bool CUI_MainColorPickerMgr::GetPenRgb(std::uint32_t& rgb) const {
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    const CAnimationSetObj* project = m_host != nullptr ? m_host->GetProject() : nullptr;
    const CM_PaletteList* palettes = project != nullptr ? project->GetPaletteList() : nullptr;
    if (pen == nullptr || palettes == nullptr) return false;
    const CDopeSheetObj* scene = project->GetCurrentScene();
    const CM_FoundColor found =
        palettes->FindPaletteColor(scene != nullptr ? scene->GetNumber() : 0, pen->GetLineColorId());
    const auto* color = dynamic_cast<const CM_Color*>(found.color);
    if (color == nullptr || color->IsTexture()) return false;
    const CM_ColorRGBA value = color->GetColorValue(found.version);
    rgb = static_cast<std::uint32_t>(value.r) | (static_cast<std::uint32_t>(value.g) << 8) |
          (static_cast<std::uint32_t>(value.b) << 16);
    return true;
}

void CUI_MainColorPickerMgr::OnPenStyleChanged(const OB_PenStyleUpdateData& /*data*/) {
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    const UT_UniqueId penColorId = pen != nullptr ? pen->GetLineColorId() : UT_UniqueId();
    // A new value of the entry the pen draws already (a swatch edited in the colour picker,
    // that edit undone or redone) is the entry's own change: no pot is chosen or recoloured.
    const bool sameEntry = !penColorId.IsZero() && penColorId == m_followedColorId;
    // Stored before any return, so a texture or an unchanged RGB is also remembered as the entry
    // last seen.
    m_followedColorId = penColorId;
    std::uint32_t rgb = 0;
    if (sameEntry || !GetPenRgb(rgb) || rgb == m_lastApplied) return;
    // The pots only show the pen's new colour. Applying a pot would give the pen the first
    // palette colour of that RGB in place of the entry chosen (a swatch added as a copy of
    // the current colour has the RGB of the colour it copies).
    m_lastApplied = rgb;
    const QColor wanted = UnpackRgb(rgb);
    // An invalid QColor reports black from rgb(), so without the isValid test a pot that has no
    // colour yet would match a black pen. The first match in pot order wins.
    for (CUI_FavoriteColor* pot : GetFavourites())
        if (pot->GetColor().isValid() && pot->GetColor().rgb() == wanted.rgb()) {
            if (m_selected != nullptr) m_selected->SetSelected(false);
            m_selected = pot;
            pot->SetSelected(true);
            return;
        }
    // With a red and a blue pot and red selected, a blue swatch moves the selection to the blue
    // pot. A green one matches neither, so the selected pot itself turns green.
    if (m_selected != nullptr) m_selected->SetColor(wanted);
}

int CUI_MainColorPickerMgr::RunColorPickerDialog(QWidget* parent, int userLevel, std::uint32_t& rgb) {
    CUI_ColorPickerDlg dialog(parent, userLevel);
    const QColor start = UnpackRgb(rgb);
    // QRgb keeps red in bits 16 to 23, unlike the packed form with red lowest, so the value goes
    // through QColor both ways.
    const QRgb shown = start.rgb();
    dialog.SetColor(&shown);
    const int result = dialog.exec();
    if (result == QDialog::Accepted) rgb = PackRgb(QColor::fromRgb(dialog.GetColor()));
    return result;
}

void CUI_MainColorPickerMgr::EditSelectedColor() {
    if (m_selected == nullptr || !m_dialog) return;
    std::uint32_t rgb = PackRgb(m_selected->GetColor());
    QWidget* parent = m_host != nullptr ? m_host->GetMainWidget() : nullptr;
    const int level = m_host != nullptr ? m_host->GetUserLevel() : 2;
    // The modal dialog runs its own event loop, in which the pot may be deleted; m_selected is
    // then null and the edit is dropped.
    if (m_dialog(parent, level, rgb) != QDialog::Accepted || m_selected == nullptr) return;
    const QColor picked = UnpackRgb(rgb);
    CUI_EditFavoriteColorCommand edit(m_selected.data(),
                                      CM_ColorRGBA(static_cast<std::uint8_t>(picked.red()),
                                                   static_cast<std::uint8_t>(picked.green()),
                                                   static_cast<std::uint8_t>(picked.blue()), 255));
    std::unique_ptr<UT_Command> inverse = edit.Execute();
    const CAnimationSetObj* project = m_host != nullptr ? m_host->GetProject() : nullptr;
    UT_CommandHistory* history = project != nullptr ? project->GetCommandHistory() : nullptr;
    if (inverse != nullptr && history != nullptr)
        history->Record(std::move(inverse), UT_GetLocalizedString("IDS_CUI_EDIT_COLOR", "CUI_Strings"));
    ApplySelectedColor();
}

QByteArray CUI_MainColorPickerMgr::FormatColors(const std::vector<CM_ColorRGBA>& colors) {
    // Written by hand rather than through a DOM document, whose attribute order changes from
    // run to run: the same pots give the same bytes.
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(kPotsIndent);
    writer.writeDTD(QStringLiteral("<!DOCTYPE %1>").arg(QLatin1String(kPotsDocType)));
    writer.writeStartElement(QLatin1String(kPotsRoot));
    for (const CM_ColorRGBA& color : colors) {
        writer.writeEmptyElement(QLatin1String(kPotElement));
        writer.writeAttribute(QStringLiteral("r"), QString::number(color.r));
        writer.writeAttribute(QStringLiteral("g"), QString::number(color.g));
        writer.writeAttribute(QStringLiteral("b"), QString::number(color.b));
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

std::optional<std::vector<std::optional<CM_ColorRGBA>>> CUI_MainColorPickerMgr::ParseColors(const QByteArray& bytes,
                                                                                             const QString& name,
                                                                                             int potCount) {
    QDomDocument document;
    QString error;
    if (!UT_XmlReader::ReadBytes(bytes, name, document, error)) return std::nullopt;
    const QDomNodeList children = document.documentElement().childNodes();
    // The shorter side decides: 6 pots and 4 child nodes give 4 entries, so the last two pots keep
    // their colours, and nodes beyond the pots are not read. A negative potCount gives no entries.
    const int count = std::max(0, std::min(potCount, static_cast<int>(children.size())));
    std::vector<std::optional<CM_ColorRGBA>> colors(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        // Every node takes its pot's place, whatever it is: a comment skips a pot.
        const QDomElement element = children.at(index).toElement();
        if (element.isNull() || element.tagName() != QLatin1String(kPotElement)) continue;
        int red = 0;
        int green = 0;
        int blue = 0;
        if (!ReadChannel(element, "r", red) || !ReadChannel(element, "g", green) || !ReadChannel(element, "b", blue))
            continue;
        colors[static_cast<std::size_t>(index)] = CM_ColorRGBA(
            static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue), 255);
    }
    return colors;
}

bool CUI_MainColorPickerMgr::SaveColors(const UT_String& path) {
    std::vector<CM_ColorRGBA> colors;
    // A pot without a colour yet reads as black.
    for (const CUI_FavoriteColor* pot : GetFavourites())
        colors.push_back(pot->GetColor().isValid() ? pot->GetValue() : CM_ColorRGBA(0, 0, 0, 255));
    const QByteArray bytes = FormatColors(colors);

    // The old file stays until the new one is complete on disk.
    DB_FileTransaction transaction;
    const PL_FileSpec temporary = transaction.AddNewFile(PL_FileSpec(path));
    bool written = false;
    if (temporary.IsSet()) {
        QFile file(UT_QStringFromWString(temporary.GetString()));
        // A short write counts as failure. flush() pushes Qt's buffer out here, so that an error
        // shows before Commit, and the file is closed by then too.
        written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
                  file.flush();
        file.close();
    }
    if (!written) {
        transaction.MarkFailed();
        (void)transaction.Commit();
        return false;
    }
    return transaction.Commit();
}

void CUI_MainColorPickerMgr::LoadColors(const UT_String& path) {
    if (path.empty()) return;
    QByteArray bytes;
    QString error;
    if (!UT_XmlReader::ReadCheckedBytes(UT_QStringFromWString(path), bytes, error)) return;
    LoadColorsFromBytes(bytes, UT_QStringFromWString(path));
}

void CUI_MainColorPickerMgr::LoadColorsFromBytes(const QByteArray& bytes, const QString& name) {
    const QList<CUI_FavoriteColor*> pots = GetFavourites();
    // ParseColors returns at most pots.size() entries, so the index below stays inside the list.
    const auto colors = ParseColors(bytes, name, static_cast<int>(pots.size()));
    if (!colors) return;
    for (std::size_t index = 0; index < colors->size(); ++index)
        if (const std::optional<CM_ColorRGBA>& color = (*colors)[index])
            pots.at(static_cast<qsizetype>(index))->SetColor(QColor(color->r, color->g, color->b, 255));
    // Applied once after all the pots are set, so the pen gets the selected pot's final colour.
    ApplySelectedColor();
}

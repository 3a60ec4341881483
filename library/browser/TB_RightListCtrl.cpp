/*
 * Lists the children of one catalogue that are not catalogues themselves, with icons, thumbnails
 * and detail columns, and follows the changes that node commands report. A row holds a handle, not
 * a node: the item map shared with the preview turns the handle into a node at each use, so rows
 * and map entries have to be made and removed together. ShowCatalog stores the catalogue's handle
 * and Refill builds the rows from it. Frames are rendered into a single canvas, so a picture must
 * be copied out before the next one is rendered. The Node... methods act only when the catalogue
 * concerned is the one selected in the tree.
 */
#include "library/browser/TB_RightListCtrl.h"

#include "library/TB_CatalogNode.h"
#include "library/TB_CatalogRootNode.h"
#include "library/TB_PlumvaleTemplate.h"
#include "library/TB_TemplateNode.h"
#include "library/browser/TB_ItemMap.h"
#include "library/browser/TB_PreviewCtrl.h"
#include "library/browser/TB_PropertyDialog.h"
#include "library/browser/TB_RightListCtrlItem.h"
#include "library/detail/libraryConstants.h"

#include "render/views/MMX_RenderMediaFrame.h"

#include "drawing/GR_VectorDrawingObj.h"

#include "gui/RUX_ViewParser.h"
#include "gui/UI_ActionTable.h"
#include "gui/UI_MenuDefinition.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "gui/command/GUT_PopupMenu.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_MediaObj.h"
#include "scene/CAnimationSetObj.h"

#include "platform/UT_Cache.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceImages.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>

namespace {

// Configuration numbers of the thumbnail size, and the size without a configuration.
constexpr std::int32_t kThumbnailWidthNumber = 22;
constexpr std::int32_t kThumbnailHeightNumber = 23;
constexpr std::int32_t kDefaultThumbnailSide = 80;
constexpr std::int32_t kRenameFlag = 38;  // items may be renamed in place
constexpr std::int32_t kCanvasDepth = 32;  // bits per pixel
constexpr char16_t kThumbnailCacheFolder[] = u"LibraryThumbnails/";
constexpr char kThumbnailFormat[] = "PNG";

struct ColumnSpec {
    const char* key;
    int width;
    Qt::Alignment alignment;
};
// AddColumns creates the columns in this order, while the cells are addressed through NameColumn,
// KindColumn and so on. An entry moved here without its constant puts texts under the wrong
// heading.
constexpr ColumnSpec kColumns[] = {
    {"IDS_TB_NAME_COLUMN", 120, Qt::AlignLeft},
    {"IDS_TB_TYPE_COLUMN", 60, Qt::AlignLeft},
    {"IDS_TB_SIZE_COLUMN", 60, Qt::AlignRight},
    {"IDS_TB_LAST_MODIFIED_COLUMN", 100, Qt::AlignHCenter},
    {"IDS_TB_VERSION_COLUMN", 50, Qt::AlignLeft},
    {"IDS_TB_ARTIST_NAME_COLUMN", 96, Qt::AlignLeft},
    {"IDS_TB_COPYRIGHT_COLUMN", 96, Qt::AlignLeft},
};

// A configured size of zero or less is replaced by the default: -5 gives 80, while 120 stays 120.
int configNumber(std::int32_t id) {
    const std::int32_t value = UT_Config::IntOr(id, kDefaultThumbnailSide);
    return value > 0 ? value : kDefaultThumbnailSide;
}

QString tbText(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key, kTB_StringTable)); }

QPixmap resourcePixmap(const char16_t* path) { return QPixmap::fromImage(UT_LoadResourceImage(path)); }

QString qPath(const PL_FileSpec& path) { return UT_QStringFromWString(path.GetString()); }

// A null pixmap for a missing or unreadable file.
QPixmap readPixmap(const PL_FileSpec& path) {
    if (!path.IsSet() || !path.IsFile()) return {};
    return QPixmap(qPath(path));
}

// The time is read only after EnsureInfo. A node that is not a template item gives kUnknownTime,
// which UpdateItemTexts shows as an empty cell.
std::int64_t modificationTime(TB_Node* node) {
    auto* item = dynamic_cast<TB_TemplateNode*>(node);
    if (item == nullptr) return TB_TemplateNode::kUnknownTime;
    item->EnsureInfo();
    return item->GetModificationTime();
}

// Brings a 64-bit difference down to a comparison result. A plain cast to int could lose the
// order: 4294967296 would become 0, where this gives 1.
int sign(std::int64_t value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// A catalogue whose folder this run may write: not locked, not held by another holder of its
// lock file, and a folder that takes files.
bool canWriteCatalogFolder(TB_Node& node) {
    if (node.IsLocked()) return false;
    auto* root = dynamic_cast<TB_CatalogRootNode*>(node.GetRootCatalog());
    if (root == nullptr) return false;
    if (!root->IsLockHeld() && root->GetLockPath().IsFile()) return false;
    const QFileInfo folder(qPath(root->GetFolder()));
    return folder.isDir() && folder.isWritable();
}

}  // namespace

// The frame renderer is given pointers to the canvas and to the texture renderer, both members of
// this object, so it must not be used after them. The icons and columns are in place before the
// signals are connected, so the slots can count on them.
TB_RightListCtrl::TB_RightListCtrl(TB_ItemMap* items, TB_PreviewCtrl* preview, QWidget* parent)
    : UI_MultipleListView(parent, QString::fromLatin1(kObjectName)), m_items(items), m_preview(preview),
      m_renderer(true, true, false, false, true, true, false) {
    (void)m_frameRenderer.Setup(true, configNumber(kThumbnailWidthNumber), configNumber(kThumbnailHeightNumber),
                                &m_canvas, nullptr, &m_renderer, kCanvasDepth);
    m_canvas.SetBackgroundColor(CM_ColorRGBA(255, 255, 255, 255));
    // Set before modeChanged is connected, so OnModeChanged does not run while icons and columns
    // are still missing.
    setMode(SmallListMode);
    setAccessibleName(tbText("IDS_TB_LIBRARY_ITEMS_NAME"));
    LoadIcons();
    AddColumns();
    m_propertyDialog = new TB_PropertyDialog(this);  // child of the list
    GUT_ActionTargetList::Instance()->AddTarget(this);
    LoadMenu();
    // The signal is overloaded, so the variant that carries an item has to be picked by its
    // parameter type.
    connect(this, qOverload<UI_MultipleListViewItem*>(&UI_MultipleListView::selectionChanged), this,
            &TB_RightListCtrl::OnSelectionChanged);
    connect(this, &UI_MultipleListView::doubleClicked, this, &TB_RightListCtrl::OnDoubleClicked);
    connect(this, &UI_MultipleListView::contextMenuRequested, this, &TB_RightListCtrl::OnContextMenuRequested);
    connect(this, &UI_MultipleListView::itemRenamed, this, &TB_RightListCtrl::OnItemRenamed);
    connect(this, &UI_MultipleListView::modeChanged, this, &TB_RightListCtrl::OnModeChanged);
    setSelectionMode(0);
    setFrameStyle(QFrame::NoFrame);
    RegisterDropKinds();
}

// The rows are cleared here because their handles live in the item map, which this list does not
// own: destroying the rows alone would leave the entries behind. ClearItems also takes a listed
// item out of the preview.
TB_RightListCtrl::~TB_RightListCtrl() {
    ClearItems();
    m_frameRenderer.SetScene(nullptr);
    m_renderer.FlushTextures();
}

void TB_RightListCtrl::LoadIcons() {
    m_smallImage = resourcePixmap(u"icons/TemplateBrowserLib/small_bitmap.png");
    m_smallError = resourcePixmap(u"icons/TemplateBrowserLib/small_error.png");
    m_smallMovie = resourcePixmap(u"icons/TemplateBrowserLib/small_movie.png");
    m_smallSound = resourcePixmap(u"icons/TemplateBrowserLib/small_sound.png");
    m_smallTemplate = resourcePixmap(u"icons/TemplateBrowserLib/small_template.png");
    m_largeError = resourcePixmap(u"icons/TemplateBrowserLib/large_error.png");
    m_largeMovie = resourcePixmap(u"icons/TemplateBrowserLib/large_movie.png");
    m_largeSound = resourcePixmap(u"icons/TemplateBrowserLib/large_sound.png");
}

void TB_RightListCtrl::AddColumns() {
    for (const ColumnSpec& column : kColumns) {
        const int index = addColumn(tbText(column.key), column.width);
        setColumnAlignment(index, column.alignment);
    }
}

// Without an action table from the parser, the menu is loaded against an empty one. If the
// definition has no "context" entry, m_contextMenu becomes null, so its users have to test it.
void TB_RightListCtrl::LoadMenu() {
    static const UI_ActionTable noActions;
    const UI_ActionTable* table = RUX_ViewParser::GetActionTable();
    UI_MenuMap menus;
    UI_LoadMenuDefinition(kMenuFile, table != nullptr ? *table : noActions, this, &menus);
    const auto context = menus.find(u"context");
    m_contextMenu = context != menus.end() ? context->second.second : nullptr;
}

// Null leaves the present selector in place. Until one is set, ActingCatalogHandle accepts any
// catalogue that is in the map.
void TB_RightListCtrl::SetSelector(TB_LeftTreeCtrlIntr* selector) {
    if (selector != nullptr) m_selector = selector;
}

TB_Node* TB_RightListCtrl::NodeOf(std::uint32_t handle) const {
    return m_items != nullptr ? m_items->Find(handle).GetNode() : nullptr;
}

// 0 means that there is no current item, the same value Refill and ClearItems take as no handle.
std::uint32_t TB_RightListCtrl::GetCurrentHandle() const {
    const auto* current = dynamic_cast<const TB_RightListCtrlItem*>(currentItem());
    return current != nullptr ? current->GetHandle() : 0;
}

TB_RightListCtrlItem* TB_RightListCtrl::FindItemByHandle(std::uint32_t handle) const {
    for (int i = 0; i < count(); ++i)
        if (auto* listed = dynamic_cast<TB_RightListCtrlItem*>(item(i)); listed != nullptr && listed->GetHandle() == handle)
            return listed;
    return nullptr;
}

// ---- filling ----

void TB_RightListCtrl::ShowCatalog(std::uint32_t handle) {
    // Stored first, because Refill reads the catalogue from this member.
    m_sourceHandle = handle;
    // A handle without a node leaves the details mode. This comes before the refill, so that the
    // rows are made in the mode in which they will be shown.
    if (NodeOf(handle) == nullptr && mode() == DetailsMode) setMode(SmallListMode);
    Refill(false);
    if (count() > 0) {
        // The first item becomes current, as a starting point for the keyboard, but not selected.
        // The selection is cleared second because making an item current may select it.
        setCurrentItem(item(0));
        clearSelection();
    }
}

// Rebuilds the rows from m_sourceHandle. With keepPreview the preview gets its item back under the
// new handle; without it, the preview loses its item only if that item was one of the rows.
void TB_RightListCtrl::Refill(bool keepPreview) {
    const std::uint32_t previewHandle = m_preview != nullptr ? m_preview->GetItemHandle() : 0;
    // Resolved before ClearItems erases the handles of the rows. If the preview shows handle 7,
    // that entry is gone afterwards and the same node may come back as 12; FindHandle finds the
    // new number from this reference.
    const TB_ItemRef shown = m_items != nullptr && previewHandle != 0 ? m_items->Find(previewHandle) : TB_ItemRef();
    ClearItems();
    if (m_items == nullptr) return;
    if (TB_CatalogNode* catalog = m_items->Find(m_sourceHandle).GetCatalogNode()) {
        for (const std::unique_ptr<TB_Node>& child : catalog->GetChildren())
            if (dynamic_cast<TB_CatalogNode*>(child.get()) == nullptr) AddNodeItem(child.get());
    }
    if (keepPreview && m_preview != nullptr) {
        // Also needed when the previewed item was not a row, since ClearItems leaves such an item
        // alone. The preview then stays empty unless the item is still in the map.
        m_preview->ClearItem();
        if (shown.GetNode() != nullptr || shown.GetProject() != nullptr)
            if (const std::uint32_t again = m_items->FindHandle(shown); again != TB_ItemMap::kNoItem)
                m_preview->SetItem(again);
    }
}

// Erases each row's handle from the map before the rows go, since only the rows know which handles
// belong to this list.
void TB_RightListCtrl::ClearItems() {
    const std::uint32_t previewHandle = m_preview != nullptr ? m_preview->GetItemHandle() : 0;
    for (int i = 0; i < count(); ++i) {
        const auto* listed = dynamic_cast<const TB_RightListCtrlItem*>(item(i));
        if (listed == nullptr) continue;
        if (m_items != nullptr) m_items->Erase(listed->GetHandle());
        // A handle other than 0 can only have come from a preview, so m_preview needs no test of
        // its own here.
        if (previewHandle != 0 && listed->GetHandle() == previewHandle) m_preview->ClearItem();
    }
    clear();
}

void TB_RightListCtrl::AddNodeItem(TB_Node* node) {
    if (m_items == nullptr || node == nullptr) return;
    // The map entry comes first, because the row is built from the handle it yields.
    const std::uint32_t handle = m_items->Insert(TB_ItemRef(node));
    (void)new TB_RightListCtrlItem(this, handle);  // owned by the list's views
}

// ---- item contents ----

UT_String TB_RightListCtrl::GetItemName(const TB_RightListCtrlItem* item) const {
    // This is the text in the row, not the node's name; the two can differ until UpdateItemTexts
    // runs again.
    return item != nullptr ? UT_WStringFromQString(item->text(NameColumn)) : UT_String();
}

// Copies the node's values into the cells. The cells do not follow the node by themselves, so this
// has to run again after a change, as NodeChanged does. A row whose node is gone keeps its old
// texts.
void TB_RightListCtrl::UpdateItemTexts(TB_RightListCtrlItem* item) {
    TB_Node* node = item != nullptr ? NodeOf(item->GetHandle()) : nullptr;
    if (node == nullptr) return;
    item->setText(NameColumn, UT_QStringFromWString(node->GetName()));
    item->setText(KindColumn, UT_QStringFromWString(node->GetKindText()));
    // A negative size is shown as 0, since the cast to unsigned would turn -1 into a huge number.
    item->setText(SizeColumn, QString::number(static_cast<unsigned long>(std::max(node->GetDataSize(), 0))));
    const std::int64_t time = modificationTime(node);
    item->setText(TimeColumn, time == TB_TemplateNode::kUnknownTime
                                  ? QString()
                                  : QDateTime::fromSecsSinceEpoch(time).toString(tbText("IDS_TB_LOCAL_DATE_FORMAT")));
    if (const auto* plumvale = dynamic_cast<const TB_PlumvaleTemplate*>(node))
        item->setText(VersionColumn, QString::fromLocal8Bit(plumvale->GetVersionText()));
    item->setText(AuthorColumn, UT_QStringFromWString(node->GetAuthor()));
    item->setText(CopyrightColumn, UT_QStringFromWString(node->GetCopyright()));
}

void TB_RightListCtrl::UpdateItemPixmaps(TB_RightListCtrlItem* item) {
    if (item == nullptr) return;
    TB_Node* node = NodeOf(item->GetHandle());
    // 0 stands for the kind when the handle has no node.
    switch (node != nullptr ? node->GetKind() : 0) {
    case TB_Node::kImageFileKind: {
        // The picture is read and decoded only for large icons, since that takes the whole file.
        // In the other modes the large pixmap is the error icon, so the pixmaps have to be set
        // again when the list changes to large icons.
        const QPixmap thumbnail = mode() == LargeIconMode ? GetImageThumbnail(node) : QPixmap();
        item->setPixmaps(m_smallImage, thumbnail.isNull() ? m_largeError : thumbnail);
        break;
    }
    case TB_Node::kSoundFileKind:
        item->setPixmaps(m_smallSound, m_largeSound);
        break;
    case TB_Node::kTemplateKind: {
        // Unlike a picture file, a template gets its thumbnail in any mode. The first call may
        // render a frame and write it to disk; later ones can read that file.
        const QPixmap thumbnail = GetTemplateThumbnail(node);
        item->setPixmaps(m_smallTemplate, thumbnail.isNull() ? m_largeError : thumbnail);
        break;
    }
    case TB_Node::kMovieFileKind:
        item->setPixmaps(m_smallMovie, m_largeMovie);
        break;
    default:
        item->setPixmaps(m_smallError, m_largeError);
        break;
    }
}

void TB_RightListCtrl::UpdateItemRenameEnabled(TB_RightListCtrlItem* item) {
    if (item == nullptr) return;
    TB_Node* node = NodeOf(item->GetHandle());
    // The name can be edited only if the node exists, is not locked and the configuration allows
    // it; without a configured flag it is allowed.
    item->setRenameEnabled(NameColumn, node != nullptr && !node->IsLocked() && UT_Config::FlagOr(kRenameFlag, true));
}

// ---- thumbnails ----

bool TB_RightListCtrl::RenderNodeFrame(TB_Node* node, bool force) {
    // Without force a frame is rendered for large icons only. GetTemplateThumbnail forces it,
    // because its picture is stored and serves later calls too.
    if (!force && mode() != LargeIconMode) return false;
    // A node whose content failed to load was reported once; it is not tried again.
    if (node == nullptr || node->HasFailed()) return false;
    AS_MediaManager* manager = m_project != nullptr ? m_project->GetMediaManager() : nullptr;
    AS_MediaObj* media = nullptr;
    // Media that the template itself holds is used first and needs no project; otherwise the
    // project's media manager has to supply it.
    if (auto* plumvale = dynamic_cast<TB_PlumvaleTemplate*>(node)) media = plumvale->GetMedia(false, false);
    bool temporary = false;
    if (media == nullptr) {
        if (manager == nullptr) return false;
        // Asked before GetOrCreateForTemplate, after which the media would be found in either
        // case. Media that was there already belongs to the project and must stay; media made just
        // for this frame is removed again below.
        temporary = manager->FindByKey(node->GetId()) == nullptr;
        media = manager->GetOrCreateForTemplate(*node);
        if (media == nullptr) return false;
    }
    const QColor base = palette().color(QPalette::Base);
    // The canvas takes the list's base colour, so the frame's background merges with the list. It
    // is read at each call, so a changed palette shows in the next frame rendered.
    m_canvas.SetBackgroundColor(CM_ColorRGBA(static_cast<std::uint8_t>(base.red()),
                                             static_cast<std::uint8_t>(base.green()),
                                             static_cast<std::uint8_t>(base.blue()), 255));
    m_renderer.FlushTextures();
    bool rendered = false;
    // An exception counts as a frame not rendered, so that the cleanup below still runs: the scene
    // is detached and temporary media is removed.
    try {
        rendered = media->EnsureLoaded() != nullptr && MMX_RenderMediaFrame(m_frameRenderer, *media, 0);
    } catch (const std::exception&) {
        rendered = false;
    }
    // Detached before the media is removed, so that the renderer is not left with a scene whose
    // media is gone.
    m_frameRenderer.SetScene(nullptr);
    if (temporary) manager->Remove(media);
    return rendered;
}

QImage TB_RightListCtrl::GetCanvasPicture() const {
    // The renderer leaves the canvas's alpha channel clear: a picture read with it would be
    // transparent, drawn as the list's base colour alone.
    return m_canvas.GetImage().convertToFormat(QImage::Format_RGB32);
}

// Returns a null pixmap when the node has no data, the data is no readable picture or the size is
// empty; UpdateItemPixmaps then shows the error icon.
QPixmap TB_RightListCtrl::GetImageThumbnail(TB_Node* node) const {
    if (node == nullptr) return {};
    const std::vector<std::uint8_t> bytes = node->GetData();
    if (bytes.empty()) return {};
    const QImage picture = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
    if (picture.isNull()) return {};
    // The picture itself, fitted into the thumbnail's size over the list's base colour.
    const QSize size = m_canvas.GetImage().isNull() ? QSize(configNumber(kThumbnailWidthNumber),
                                                            configNumber(kThumbnailHeightNumber))
                                                    : m_canvas.GetImage().size();
    if (size.isEmpty()) return {};
    QImage thumbnail(size, QImage::Format_RGB32);
    thumbnail.fill(palette().color(QPalette::Base));
    // The proportions are kept and the picture is centred. In an 80 by 80 thumbnail, a picture of
    // 200 by 100 becomes 80 by 40 and is drawn at (0, 20), with a band of 20 pixels in the base
    // colour above and below.
    const QImage fitted = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&thumbnail);
    painter.drawImage(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
    // Painting has to be finished before the image is converted.
    painter.end();
    return QPixmap::fromImage(thumbnail);
}

// Gives the place where the thumbnail is read or, if there is none yet, written; the file need not
// exist. An unset path means that this node can have no stored thumbnail.
PL_FileSpec TB_RightListCtrl::GetThumbnailPath(TB_Node* node) const {
    if (node == nullptr) return {};
    PL_FileSpec path = node->GetDataFilePath();
    // The data path serves only if it names no directory and the node was not renamed. Otherwise
    // the root catalogue forms a path from the node's present name; without such a root there is
    // none.
    if (path.IsDirectory() || node->IsRenamed()) {
        auto* root = dynamic_cast<TB_CatalogRootNode*>(node->GetRoot());
        path = root != nullptr ? root->MakeUniqueFilePath(node->GetName()) : PL_FileSpec();
    }
    if (!path.IsSet()) return {};
    path.SetExtension(u"png");
    if (canWriteCatalogFolder(*node)) return path;
    // A catalogue this run cannot write keeps a thumbnail shipped beside the data file; one
    // rendered here lives in the run's cache folder.
    if (path.IsFile()) return path;
    UT_Cache* cache = UT_Cache::Instance();
    if (cache == nullptr) return {};
    // Named by the node's id, because nodes of different catalogues share this folder and may have
    // equal names.
    return PL_FileSpec(cache->GetRunFolder() + kThumbnailCacheFolder + TB_CatalogRootNode::FormatNodeId(node->GetId()) +
                       u".png");
}

// Tries the stored file first and renders only when it is missing or unreadable. A thumbnail file
// that can be read is used as it is, without comparing it with the template.
QPixmap TB_RightListCtrl::GetTemplateThumbnail(TB_Node* node) {
    const PL_FileSpec path = GetThumbnailPath(node);
    if (!path.IsSet()) return {};
    if (QPixmap stored = readPixmap(path); !stored.isNull()) return stored;
    if (!RenderNodeFrame(node, true)) return {};
    const QImage image = GetCanvasPicture();
    PL_FileSpec folder = path;
    // The folder is made first because QImage::save creates no directories, and the cache folder
    // may not exist before its first thumbnail.
    if (folder.RemoveLastComponent() == 0) (void)folder.CreateDirectories();
    // A thumbnail that cannot be written is drawn all the same and rendered again next time.
    (void)image.save(qPath(path), kThumbnailFormat);
    return QPixmap::fromImage(image);
}

// ---- sorting ----

int TB_RightListCtrl::CompareItems(const TB_RightListCtrlItem* first, const TB_RightListCtrlItem* second,
                                   int column) const {
    // Compares the nodes, not the cell texts, so sizes and dates sort by value. A row without a
    // node counts as equal to any other.
    TB_Node* a = first != nullptr ? NodeOf(first->GetHandle()) : nullptr;
    TB_Node* b = second != nullptr ? NodeOf(second->GetHandle()) : nullptr;
    if (a == nullptr || b == nullptr) return 0;
    switch (column) {
    case NameColumn:
        return UT_CompareNoCaseLocale(a->GetName(), b->GetName());
    case AuthorColumn:
        return UT_CompareNoCaseLocale(a->GetAuthor(), b->GetAuthor());
    case CopyrightColumn:
        return UT_CompareNoCaseLocale(a->GetCopyright(), b->GetCopyright());
    case KindColumn:
        // Widened to 64 bits before the subtraction, so that it cannot overflow.
        return sign(std::int64_t{a->GetKind()} - b->GetKind());
    case SizeColumn:
        return a->GetDataSize() - b->GetDataSize();
    case TimeColumn:
        return sign(modificationTime(a) - modificationTime(b));
    case VersionColumn: {
        const auto* templateA = dynamic_cast<const TB_PlumvaleTemplate*>(a);
        const auto* templateB = dynamic_cast<const TB_PlumvaleTemplate*>(b);
        // A node that is no template has no version and sorts below one that has: a template
        // against a sound file gives 1 - 0 = 1, two sound files give 0.
        if (templateA == nullptr || templateB == nullptr)
            return (templateA != nullptr ? 1 : 0) - (templateB != nullptr ? 1 : 0);
        return UT_CompareNoCaseLocale(UT_WStringFromQString(QString::fromLocal8Bit(templateA->GetVersionText())),
                                      UT_WStringFromQString(QString::fromLocal8Bit(templateB->GetVersionText())));
    }
    default:
        return 0;
    }
}

// ---- what the node commands tell ----

std::uint32_t TB_RightListCtrl::ActingCatalogHandle(const UT_UniqueId& catalogId) const {
    // Returns the catalogue's handle when the list should act on a notice about it, otherwise 0.
    // The catalogue must be in the map and, once a selector is set, be the tree's current one; the
    // methods below ignore a notice that gives 0.
    if (m_items == nullptr) return 0;
    const std::uint32_t handle = m_items->FindHandleByNodeId(catalogId);
    if (handle == TB_ItemMap::kNoItem) return 0;
    return m_selector == nullptr || m_selector->GetCurrentHandle() == handle ? handle : 0;
}

void TB_RightListCtrl::NodeAdded(const UT_UniqueId& catalogId, TB_Node* node) {
    // Catalogues get no row, the same rule as in Refill.
    if (node == nullptr || dynamic_cast<TB_CatalogNode*>(node) != nullptr) return;
    if (ActingCatalogHandle(catalogId) != 0) AddNodeItem(node);
}

void TB_RightListCtrl::NodeRemoved(const UT_UniqueId& catalogId, const UT_UniqueId& nodeId) {
    // Past this test m_items cannot be null, as ActingCatalogHandle returns 0 without a map. The
    // same holds in NodeChanged.
    if (ActingCatalogHandle(catalogId) == 0) return;
    const std::uint32_t handle = m_items->FindHandleByNodeId(nodeId);
    if (handle == TB_ItemMap::kNoItem) return;
    // If no row has the handle, this deletes null, which does nothing, and the map entry is still
    // erased.
    delete FindItemByHandle(handle);
    m_items->Erase(handle);
    // Compares handles only, so it works although the map no longer knows this one.
    if (m_preview != nullptr && m_preview->GetItemHandle() == handle) m_preview->ClearItem();
}

// Renews the texts of the row only; its pixmaps stay until UpdateItemPixmaps is called. A node
// without a row is passed over.
void TB_RightListCtrl::NodeChanged(const UT_UniqueId& catalogId, const UT_UniqueId& nodeId) {
    if (ActingCatalogHandle(catalogId) == 0) return;
    const std::uint32_t handle = m_items->FindHandleByNodeId(nodeId);
    if (TB_RightListCtrlItem* changed = handle != TB_ItemMap::kNoItem ? FindItemByHandle(handle) : nullptr)
        UpdateItemTexts(changed);
}

// The viewport is the icon view's in the picture modes and the list view's in the details mode.
void TB_RightListCtrl::Repaint() { UI_MultipleListView::viewport()->update(); }

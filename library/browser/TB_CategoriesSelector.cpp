/*
 * Keeps one picture button per catalogue, arranges the buttons around a current one and runs the
 * library commands on whatever that button stands for. A button holds just a handle; its node is
 * looked up in the shared TB_ItemMap, so entry and button have to be created and dropped together,
 * which AddButton, RemoveButton and Rebuild do. A selection change goes through setSelected, which
 * lays out the strip, rewrites the label and tells the right-hand list what to show. Commands that
 * take a catalogue away first leave the media scene, then drop button and entry, and afterwards
 * touch the TB_CatalogList.
 */
#include "library/browser/TB_CategoriesSelector.h"

#include "library/TB_CatalogExtraInfo.h"
#include "library/TB_CatalogList.h"
#include "library/TB_CatalogRootNode.h"
#include "library/TB_NodeCommands.h"
#include "library/browser/TB_ItemMap.h"
#include "library/browser/TB_RightListCtrl.h"
#include "library/detail/libraryConstants.h"

#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_MainWindow.h"
#include "gui/RUX_ViewParser.h"
#include "gui/UI_MenuDefinition.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "gui/command/GUT_PopupMenu.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_ResourceImages.h"

#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

namespace {

// Ids of UT_Config entries. This one is read as a flag by bookPictures, the other five as positive
// numbers by configNumber.
constexpr std::int32_t kBookPictureFlag = 47;
constexpr std::int32_t kWrapCountNumber = 21;
constexpr std::int32_t kThumbLeftNumber = 24;
constexpr std::int32_t kThumbTopNumber = 25;
constexpr std::int32_t kThumbWidthNumber = 26;
constexpr std::int32_t kThumbHeightNumber = 27;
constexpr int kDefaultWrapCount = 6;
// Serves as the strip's height without book pictures, as the height of a button that has no
// picture yet, and as the height thumbnails are scaled to.
constexpr int kPlainHeight = 50;
constexpr char16_t kEmptyCatalogPicture[] = u"templateBrowser/emptyCatalog.png";
constexpr char16_t kBookFileName[] = u"book.png";
constexpr char16_t kThumbnailFileName[] = u"thumbnail.png";
constexpr char16_t kLibraryFilter[] = u"Template Library(*.kxc)";
constexpr int kDocumentsFolder = 3;
constexpr int kYes = 1;

bool bookPictures() {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(kBookPictureFlag);
}

// A missing configuration, a zero and a negative value all yield the fallback, so an entry of 0
// cannot be used to place the thumbnail at the very edge of the book.
int configNumber(std::int32_t id, int fallback) {
    const UT_Config* config = UT_Config::Instance();
    const int value = config != nullptr ? config->GetInt(id) : 0;
    return value > 0 ? value : fallback;
}

UT_String tbString(const char* key) { return UT_GetLocalizedString(key, kTB_StringTable); }

bool askYesNo(const char* key) {
    return UT_ShowMessage(UT_MessageKind::Information, UT_String(), tbString(key), u"Yes", u"No") == kYes;
}

// When the name cannot be joined the result is an unset path, not the bare folder; callers test
// IsSet before they touch the disk.
PL_FileSpec inFolder(const PL_FileSpec& folder, const UT_String& name) {
    PL_FileSpec path = folder;
    if (path.AppendComponent(name) != 0) path.Clear();
    return path;
}

// An unset path, a missing file and an image Qt cannot read all come back as a null pixmap, which
// callers take as the sign to try their next source.
QPixmap loadPixmap(const PL_FileSpec& path) {
    if (!path.IsSet() || !path.IsFile()) return {};
    return QPixmap(QString::fromStdU16String(std::u16string(path.GetString())));
}

QPixmap templateThumbnail(TB_RightListCtrl* list, TB_Node* node) {
    if (list == nullptr || node == nullptr || node->GetKind() != TB_Node::kTemplateKind) return {};
    return list->GetTemplateThumbnail(node);
}

// The data files of the subtree; templates also name their PNG thumbnails beside them.
void collectOwnFiles(const TB_Node& node, std::set<UT_String>& names) {
    // A name that fails IsPlainFileName is left out, because OnDeleteLibrary joins the collected
    // names to the catalogue's folder and deletes what it finds there.
    if (!node.GetDataFileName().empty() && TB_Node::IsPlainFileName(node.GetDataFileName())) {
        names.insert(node.GetDataFileName());
        if (node.IsTemplate()) {
            PL_FileSpec thumbnail(node.GetDataFileName());
            thumbnail.SetExtension(u"png");
            names.insert(thumbnail.GetString());
        }
    }
    // Nodes that are not catalogues fail the cast and end the recursion.
    if (const auto* catalog = dynamic_cast<const TB_CatalogNode*>(&node))
        for (const auto& child : catalog->GetChildren()) collectOwnFiles(*child, names);
}

}  // namespace

// ---- a button ----

TB_CategoriesSelectorItem::TB_CategoriesSelectorItem(std::uint32_t handle, TB_CategoriesSelector* selector)
    : QAbstractButton(selector), m_lastDragId(UT_UniqueId::New()), m_handle(handle), m_selector(selector) {
    // The button gets a size before it has a thumbnail, since LayoutStrip spaces the strip by
    // button widths. m_hasPicture stays false here, so the UpdatePicture call in AddButton still
    // computes the real picture. m_lastDragId starts as a fresh id so that the first drag does not
    // match it and is examined.
    if (bookPictures() && !selector->GetEmptyPicture().isNull()) {
        m_picture = selector->GetEmptyPicture();
        resize(m_picture.size());
    } else {
        resize(TB_CategoriesSelector::kItemWidth, kPlainHeight);
    }
    AddAcceptedKind(QStringLiteral("DD_DragTemplateFileDescriptor"));
    AttachComponent(DD_QtComponent(this));
}

// A null picture is ignored and leaves m_hasPicture as it was, so after a failed attempt a later
// UpdatePicture tries again.
void TB_CategoriesSelectorItem::SetPicture(const QPixmap& picture) {
    if (picture.isNull()) return;
    m_picture = picture;
    m_hasPicture = true;
    resize(picture.size());
    update();
}

// Clearing the flag is what lets UpdatePicture compute anew; without this call first,
// UpdatePicture returns at once on a button that has a picture.
void TB_CategoriesSelectorItem::ResetPicture() {
    m_hasPicture = false;
    if (bookPictures()) {
        m_picture = m_selector->GetEmptyPicture();
        if (!m_picture.isNull()) resize(m_picture.size());
    }
    update();
}

// Resolved through the item map on each call, not cached. Null when the entry's node is not a
// catalogue root, as with a nested catalogue; callers have to expect that.
TB_CatalogRootNode* TB_CategoriesSelectorItem::GetCatalog() const {
    return dynamic_cast<TB_CatalogRootNode*>(m_selector->GetItemMap()->Find(m_handle).GetNode());
}

void TB_CategoriesSelectorItem::UpdatePicture() {
    if (m_hasPicture) return;
    SetPicture(m_selector->MakeCatalogPicture(GetCatalog()));
}

// Hovering and pressing each take off 0.04: the current button at 1.0 is painted at 0.96 when
// hovered and 0.92 when also pressed, a first neighbour at 0.85 goes to 0.81 and 0.77. The
// layout's m_scale itself is not changed.
double TB_CategoriesSelectorItem::GetPaintScale() const noexcept {
    double scale = m_scale;
    if (m_hovered) scale -= TB_CategoriesSelector::kHoverShrink;
    if (m_pressed) scale -= TB_CategoriesSelector::kHoverShrink;
    return scale;
}

double TB_CategoriesSelectorItem::GetPaintOpacity() const noexcept {
    return m_hovered || m_pressed ? 1.0 : m_opacity;
}

// The widget keeps its full size and just the drawing shrinks, which is why LayoutStrip multiplies
// a button's width by its scale when it places the next one.
void TB_CategoriesSelectorItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double scale = GetPaintScale();
    painter.scale(scale, scale);
    painter.setOpacity(GetPaintOpacity());
    const double w = width();
    const double h = height();
    painter.drawPixmap(static_cast<int>((w - scale * w) * 0.5), static_cast<int>((h - scale * h) * 0.5), m_picture);
}

void TB_CategoriesSelectorItem::mousePressEvent(QMouseEvent* event) {
    m_pressed = true;
    QAbstractButton::mousePressEvent(event);
}

void TB_CategoriesSelectorItem::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared before the base class handler, because that handler emits clicked and so runs
    // OnCatalogClicked; the selection change then already finds the button released.
    m_pressed = false;
    QAbstractButton::mouseReleaseEvent(event);
}

void TB_CategoriesSelectorItem::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    QAbstractButton::enterEvent(event);
}

void TB_CategoriesSelectorItem::leaveEvent(QEvent* event) {
    m_hovered = false;
    QAbstractButton::leaveEvent(event);
}

// The verdict is remembered per drag id: as long as the same item hovers, the stored answer is
// returned and no thumbnail is composed again. Just the direct children of the catalogue are
// compared, so a template inside a nested catalogue is refused.
bool TB_CategoriesSelectorItem::DragOver(const UT_UniqueId& dragId) {
    if (dragId == m_lastDragId) return m_accepted;
    // Stored before the checks, so that a refusal is remembered too and DropCover can find the
    // dragged template by this id.
    m_lastDragId = dragId;
    m_accepted = false;
    TB_CatalogRootNode* catalog = GetCatalog();
    if (catalog == nullptr || catalog->IsReadOnly()) return false;
    for (const auto& child : catalog->GetChildren()) {
        if (child->GetId() != dragId) continue;
        const QPixmap thumbnail = templateThumbnail(m_selector->GetItemList(), child.get());
        // A child without a thumbnail, which includes one that is not a template, cannot serve as
        // cover: m_accepted stays false and the button's picture is not touched.
        if (thumbnail.isNull()) break;
        const QPixmap picture = m_selector->MakeButtonPicture(catalog, thumbnail);
        if (picture.isNull()) break;
        SetPicture(picture);
        m_accepted = true;
        break;
    }
    return m_accepted;
}

void TB_CategoriesSelectorItem::DragLeave() {
    // A fresh id makes the same item be examined again when it returns; with the old one DragOver
    // would answer from memory and not show the preview.
    m_lastDragId = UT_UniqueId::New();
    // After a refused drag there is no preview to take back. After an accepted one, ResetPicture
    // has to come before UpdatePicture, since the preview set m_hasPicture.
    if (!m_accepted) return;
    m_accepted = false;
    ResetPicture();
    UpdatePicture();
}

// Works on the id left by the last DragOver and looks the template up again among the children, so
// one that has gone since then fails the drop without changing anything.
bool TB_CategoriesSelectorItem::DropCover() {
    TB_CatalogRootNode* catalog = GetCatalog();
    if (catalog == nullptr || catalog->IsReadOnly()) return false;
    const auto& children = catalog->GetChildren();
    const auto found = std::find_if(children.begin(), children.end(),
                                    [this](const auto& child) { return child->GetId() == m_lastDragId; });
    if (found == children.end()) return false;
    // The cover is written at once; when it cannot be, the old cover stays and the drop fails.
    const UT_String previous = catalog->GetThumbnailTemplateId();
    // The template is set before writing because the id to be written is read back from the
    // catalogue.
    catalog->SetThumbnailTemplate(found->get());
    if (!TB_WriteCatalogExtraInfo(catalog->GetThumbnailTemplateId(),
                                  inFolder(catalog->GetFolder(), TB_CatalogRootNode::kExtraInfoFileName))) {
        catalog->SetThumbnailTemplateId(previous);
        m_accepted = false;
        ResetPicture();
        UpdatePicture();
        return false;
    }
    // With m_accepted cleared, a DragLeave arriving after the drop does not reset the picture.
    // UpdatePicture returns early when the preview is already showing, as it is the new cover's
    // picture.
    m_accepted = false;
    UpdatePicture();
    return true;
}

DS_PasteOptions TB_CategoriesSelectorItem::DragEnter(const DD_DragMessage& message, const DD_DropSource&) {
    DS_PasteOptions options;
    options.selectionFlags[0] = DragOver(message.sourceId);
    options.selectionFlags[1] = false;
    return options;
}

DS_PasteOptions TB_CategoriesSelectorItem::DragMove(const DD_DragMessage& message, const DD_DropSource& source) {
    // Repeating the full check on each move is cheap because DragOver answers a known id from
    // memory.
    return DragEnter(message, source);
}

// The arguments are not used: the template is the one seen by the last DragEnter or DragMove, so
// one of them has to come first.
bool TB_CategoriesSelectorItem::Drop(const DS_PasteOptions&, DD_DropSource&) { return DropCover(); }

// ---- the selector ----

TB_CategoriesSelector::TB_CategoriesSelector(TB_ItemMap* items, QWidget* parent) : QWidget(parent), m_items(items) {
    // Set before AddTarget below, since the selector is registered as a command target under this
    // name.
    setObjectName(QString::fromLatin1(kObjectName));
    if (bookPictures()) {
        m_emptyPicture = UT_LoadResourcePixmap(kEmptyCatalogPicture);
        // The extra 10 pixels leave kTop, 5, above a full-size button and 5 below it; a picture 80
        // high gives a strip of 90.
        setFixedHeight(m_emptyPicture.height() + 10);
    } else {
        setFixedHeight(kPlainHeight);
    }
    setAccessibleName(QString::fromStdU16String(std::u16string(tbString("IDS_TB_LIBRARIES_NAME"))));
    GUT_ActionTargetList::Instance()->AddTarget(this);
    // The label has to exist before UpdateSelectionLabel writes to it; with no buttons yet it
    // reads "0 / 0". It starts hidden and is handed out by GetSelectionLabel.
    m_label = new QLabel(this);
    m_label->hide();
    UpdateSelectionLabel();
    LoadMenu();
}

void TB_CategoriesSelector::LoadMenu() {
    const UI_ActionTable* table = RUX_ViewParser::GetActionTable();
    if (table == nullptr) return;  // no action table: the commands have nothing to reach
    UI_MenuMap menus;
    try {
        UI_LoadMenuDefinition(kMenuFile, *table, this, &menus);
    } catch (const std::exception&) {
        return;  // a damaged menu file costs the strip its menu, not its commands
    }
    // A menu file without a "context" popup leaves the pointer null, and contextMenuEvent then
    // shows nothing.
    const auto context = menus.find(u"context");
    m_contextMenu = context != menus.end() ? context->second.second : nullptr;
}

void TB_CategoriesSelector::contextMenuEvent(QContextMenuEvent* event) {
    // Accepted even when there is no menu, so that Qt does not pass the event on to the parent
    // widget.
    event->accept();
    if (m_contextMenu != nullptr) m_contextMenu->exec(event->globalPos());
}

// The buttons go with the widget. The item map may already be gone (the panel that owns both
// destroys its members before its child widgets), so it is not touched here.
TB_CategoriesSelector::~TB_CategoriesSelector() = default;

int TB_CategoriesSelector::GetCurrentIndex() const {
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), m_current);
    return m_current != nullptr && found != m_buttons.end() ? static_cast<int>(found - m_buttons.begin()) : -1;
}

std::uint32_t TB_CategoriesSelector::GetCurrentHandle() const {
    return m_current != nullptr ? m_current->GetHandle() : TB_ItemMap::kNoItem;
}

TB_Node* TB_CategoriesSelector::GetCurrentNode() const {
    return m_current != nullptr ? m_items->Find(m_current->GetHandle()).GetNode() : nullptr;
}

// Null as well when the current node is a nested catalogue or a root that is not global; closing
// and deleting a library stop there.
TB_CatalogRootNode* TB_CategoriesSelector::GetCurrentGlobalRoot() const {
    auto* root = dynamic_cast<TB_CatalogRootNode*>(GetCurrentNode());
    return root != nullptr && root->IsGlobal() ? root : nullptr;
}

// Goes through the map's view item, so a button is found only after AddButton has stored it there.
// Null when the node has no entry with a strip button.
TB_CategoriesSelectorItem* TB_CategoriesSelector::FindButton(const UT_UniqueId& nodeId) const {
    const TB_ItemRef& entry = m_items->FindByNodeId(nodeId);
    return dynamic_cast<TB_CategoriesSelectorItem*>(entry.GetViewItem());
}

void TB_CategoriesSelector::Rebuild() {
    // The strip is made anew: the buttons of an earlier build go, with their entries.
    m_current = nullptr;
    // The exchange empties m_buttons before the first delete, so the member list does not hold a
    // dangling pointer at any moment. m_current was cleared for the same reason.
    for (TB_CategoriesSelectorItem* button : std::exchange(m_buttons, {})) {
        m_items->Erase(button->GetHandle());
        button->disconnect();
        delete button;
    }
    for (const auto& root : TB_CatalogList::Instance().GetRoots()) (void)AddButton(TB_ItemRef(root.get()), nullptr);
    if (!m_buttons.empty()) {
        setSelected(m_buttons.front());
    } else {
        // With no catalogue left setSelected has nothing to run on, so the label and the list,
        // which is given kNoItem, are brought up to date here.
        UpdateSelectionLabel();
        UpdateRight();
    }
}

TB_CategoriesSelectorItem* TB_CategoriesSelector::AddButton(const TB_ItemRef& entry,
                                                            TB_CategoriesSelectorItem* after) {
    // The entry comes first because the button is built around its handle.
    const std::uint32_t handle = m_items->Insert(entry);
    auto* button = new TB_CategoriesSelectorItem(handle, this);
    connect(button, &QAbstractButton::clicked, this, &TB_CategoriesSelector::OnCatalogClicked);
    // A null or unknown predecessor puts the button at the end of the strip.
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), after);
    if (after == nullptr || found == m_buttons.end())
        m_buttons.push_back(button);
    else
        m_buttons.insert(found + 1, button);
    // From here on FindButton can find the button. The map hands out const references, hence the
    // cast.
    const_cast<TB_ItemRef&>(m_items->Find(handle)).SetViewItem(button);
    // The button shows a picture only: a screen reader reads the catalogue's name.
    if (const TB_Node* node = entry.GetNode())
        button->setAccessibleName(QString::fromStdU16String(std::u16string(node->GetName())));
    // Needs the map entry, through which the button reaches its catalogue.
    button->UpdatePicture();
    // Qt keeps a child hidden when it is created after its parent was shown, until it is shown
    // itself.
    button->show();
    return button;
}

void TB_CategoriesSelector::RemoveButton(std::uint32_t handle) {
    // Taken while the current button is still in the strip; afterwards it could no longer be
    // found. With A, B, C and B current, removing B gives index 1 and so selects C; removing a
    // current C gives 2, which setSelectedItemNdx brings down to the last button, B.
    const int index = GetCurrentIndex();
    const auto found = std::find_if(m_buttons.begin(), m_buttons.end(),
                                    [handle](const TB_CategoriesSelectorItem* b) { return b->GetHandle() == handle; });
    if (found != m_buttons.end()) {
        TB_CategoriesSelectorItem* button = *found;
        m_buttons.erase(found);
        // Cleared before the delete so that m_current does not point to a destroyed button when
        // the selection is set below.
        if (button == m_current) m_current = nullptr;
        button->disconnect();
        delete button;
    }
    // The handle is passed by value and so outlives the button. The entry goes even when no button
    // carried the handle.
    m_items->Erase(handle);
    setSelectedItemNdx(index);
}

bool TB_CategoriesSelector::RemoveNode(TB_Node*, const UT_UniqueId& nodeId) {
    TB_CategoriesSelectorItem* button = FindButton(nodeId);
    if (button == nullptr) return false;
    RemoveButton(button->GetHandle());
    return true;
}

// The new button goes directly after its parent's. False means the parent is not in the strip and
// nothing was added.
bool TB_CategoriesSelector::AddNode(TB_Node* node, const UT_UniqueId& parentId) {
    TB_CategoriesSelectorItem* parent = FindButton(parentId);
    if (parent == nullptr) return false;
    (void)AddButton(TB_ItemRef(node), parent);
    return true;
}

void TB_CategoriesSelector::NodeChanged(TB_Node*, const UT_UniqueId& nodeId) {
    TB_CategoriesSelectorItem* button = FindButton(nodeId);
    if (button == nullptr) return;
    TB_Node* node = m_items->Find(button->GetHandle()).GetNode();
    if (node != nullptr) {
        std::vector<UT_String> names;
        // Collects names from the node up to and including its root, then joins them in reverse: a
        // node "Walk" under the root "Moves" gives the label text followed by "Moves\Walk".
        for (TB_Node* at = node; at != nullptr; at = at->IsCatalogRoot() ? nullptr : at->GetParent())
            names.push_back(at->GetName());
        UT_String caption = tbString("IDS_TB_LIBRARY_LABEL");
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            if (name != names.rbegin()) caption += u'\\';
            caption += *name;
        }
        emit ChangeParentName(QString::fromStdU16String(std::u16string(caption)));
    }
    button->update();
}

// The picture may have come from the cover or from the first child, so it is recomputed whichever
// item was removed; the item's id is not needed.
void TB_CategoriesSelector::CatalogItemRemoved(const UT_UniqueId& catalogId, const UT_UniqueId&) {
    for (TB_CategoriesSelectorItem* button : m_buttons) {
        if (m_items->Find(button->GetHandle()).GetNodeId() != catalogId) continue;
        button->ResetPicture();
        button->UpdatePicture();
    }
}

void TB_CategoriesSelector::CatalogItemAdded(const UT_UniqueId& catalogId, TB_Node*) {
    // An added item can change the picture in the same way. The empty id is just a filler, as the
    // callee does not read it.
    CatalogItemRemoved(catalogId, UT_UniqueId());
}

QPixmap TB_CategoriesSelector::ComposeIntoBackground(const QPixmap& background, const QPixmap& thumbnail) {
    // Painting on this copy leaves the caller's pixmap alone, because Qt detaches shared pixmaps
    // on write; m_emptyPicture can therefore be passed in again and again.
    QPixmap result = background;
    if (result.isNull() || thumbnail.isNull()) return result;
    const QRect target(configNumber(kThumbLeftNumber, 16), configNumber(kThumbTopNumber, 22),
                       configNumber(kThumbWidthNumber, 44), configNumber(kThumbHeightNumber, 53));
    const int tw = thumbnail.width();
    const int th = thumbnail.height();
    QRect source;
    if (tw / th < target.width() / target.height()) {
        const int height = target.height() * tw / target.width();
        source = QRect(0, (th - height) / 2, tw, height);
    } else {
        // Keeps the full height and cuts both sides equally. With the default 44 x 53 target, a
        // 160 x 106 thumbnail gives width 44 * 106 / 53 = 88 and a source rectangle starting at x
        // = (160 - 88) / 2 = 36.
        const int width = target.width() * th / target.height();
        source = QRect((tw - width) / 2, 0, width, th);
    }
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, thumbnail, source);
    painter.drawRect(target);
    return result;
}

// The root must not be null when book pictures are on, since its folder is read; both callers
// check it first.
QPixmap TB_CategoriesSelector::MakeButtonPicture(TB_CatalogRootNode* root, const QPixmap& thumbnail) const {
    if (thumbnail.isNull()) return {};
    // The proportions are kept, so button widths differ: a 160 x 100 thumbnail becomes 80 x 50.
    if (!bookPictures()) return thumbnail.scaledToHeight(kPlainHeight, Qt::FastTransformation);
    QPixmap background = loadPixmap(inFolder(root->GetFolder(), kBookFileName));
    if (background.isNull()) background = m_emptyPicture;
    return ComposeIntoBackground(background, thumbnail);
}

QPixmap TB_CategoriesSelector::MakeCatalogPicture(TB_CatalogRootNode* root) const {
    if (root == nullptr) return {};
    QPixmap thumbnail;
    TB_Node* cover = root->GetThumbnailTemplate();
    // The fallbacks apply when no template is set as cover. A cover whose thumbnail cannot be had
    // yields a null picture and does not fall through to thumbnail.png.
    if (cover != nullptr && cover->GetKind() == TB_Node::kTemplateKind) {
        thumbnail = templateThumbnail(m_list, cover);
    } else {
        thumbnail = loadPixmap(inFolder(root->GetFolder(), kThumbnailFileName));
        if (thumbnail.isNull() && root->GetChildCount() > 0) thumbnail = templateThumbnail(m_list, root->GetChild(0));
    }
    return MakeButtonPicture(root, thumbnail);
}

// ---- layout and selection ----

void TB_CategoriesSelector::LayoutStrip(int current) {
    const int n = static_cast<int>(m_buttons.size());
    if (n == 0) return;
    // A short strip is laid out linearly, with the predecessors to the left of the current button
    // and the successors to the right. A long one closes into a ring, so that both sides are
    // filled wherever the current button stands.
    const bool wraps = n > configNumber(kWrapCountNumber, kDefaultWrapCount);
    // Without a current button a short strip stays as it is, while a ring is centred on the first
    // button.
    if (current < 0) {
        if (!wraps) return;
        current = 0;
    }
    // Five buttons with current 2 put 2, 3, 4 in the first loop and 1, 0 in the second. Eight with
    // current 1 have left = 4: the first loop places 1, 2, 3, 4 and the second 0, 7, 6, 5, so no
    // button is placed twice or missed.
    const int left = wraps ? n / 2 : current;
    const int itemWidth = bookPictures() && !m_emptyPicture.isNull() ? m_emptyPicture.width() : kItemWidth;
    const int x0 = width() / 2 - itemWidth / 2;
    int x = x0;
    for (int i = 0; i < n - left; ++i) {
        TB_CategoriesSelectorItem* button = m_buttons[static_cast<std::size_t>((current + i) % n)];
        // The powers start at 1 for the current button and fall outwards: scales 1, 0.85, 0.7225
        // and opacities 1, 0.55, 0.3025.
        const double scale = std::pow(kScaleStep, i);
        button->SetOpacity(std::pow(kOpacityStep, i));
        button->SetScale(scale);
        button->move(x, kTop);
        button->update();
        x = static_cast<int>(x + button->width() * scale);
    }
    x = x0;
    for (int k = 1; k <= left; ++k) {
        // The remainder of a negative number is negative in C++, so n is added: current 1, k 2, n
        // 8 gives -1, then 7.
        TB_CategoriesSelectorItem* button = m_buttons[static_cast<std::size_t>(((current - k) % n + n) % n)];
        const double scale = std::pow(kScaleStep, k);
        button->SetOpacity(std::pow(kOpacityStep, k));
        button->SetScale(scale);
        // Here x moves before the button is placed, because a button on the left needs room for
        // its own scaled width. With x0 = 175 and a width of 50, the first one goes to 175 - (42.5
        // + 5), cut to 127.
        x = static_cast<int>(x - (scale * button->width() + kLeftGap));
        button->move(x, kTop);
        button->update();
    }
}

void TB_CategoriesSelector::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The centre the strip is built around depends on the widget's width.
    LayoutStrip(GetCurrentIndex());
}

void TB_CategoriesSelector::setSelected(TB_CategoriesSelectorItem* button) {
    // Choosing the current button again does nothing, not even a refresh of the list; callers that
    // need one call UpdateRight themselves.
    if (button == nullptr || button == m_current) return;
    if (std::find(m_buttons.begin(), m_buttons.end(), button) == m_buttons.end()) return;
    // Has to be set before the three calls below, which all read it.
    m_current = button;
    LayoutStrip(GetCurrentIndex());
    UpdateSelectionLabel();
    UpdateRight();
}

void TB_CategoriesSelector::setSelectedItemNdx(int index) {
    // An empty strip has nothing to select.
    if (m_buttons.empty()) return;
    const std::size_t n = m_buttons.size();
    // A negative index turns into a huge unsigned one and so, like an index past the end, selects
    // the last button. -1 becomes 4294967295, and asking for the sixth panel in a strip of three
    // selects the third.
    std::size_t at = static_cast<std::size_t>(static_cast<unsigned int>(index));
    if (at >= n) at = n - 1;
    setSelected(m_buttons[at]);
}

void TB_CategoriesSelector::OnCatalogClicked(bool) {
    // sender() is null when this is not called through a signal, and setSelected ignores a null
    // button.
    setSelected(dynamic_cast<TB_CategoriesSelectorItem*>(sender()));
}

void TB_CategoriesSelector::OnSelectNext() {
    if (m_buttons.empty()) return;
    const int index = GetCurrentIndex();
    const int n = static_cast<int>(m_buttons.size());
    // Steps from the last button round to the first; without a current one it also starts at the
    // first.
    setSelected(m_buttons[static_cast<std::size_t>(index < 0 || index == n - 1 ? 0 : index + 1)]);
}

void TB_CategoriesSelector::OnSelectPrev() {
    if (m_buttons.empty()) return;
    const int index = GetCurrentIndex();
    // Both the first button and no current button lead to the last one.
    setSelected(m_buttons[static_cast<std::size_t>(index <= 0 ? m_buttons.size() - 1 : index - 1)]);
}

void TB_CategoriesSelector::UpdateSelectionLabel() {
    // The index is shown counting from one, so no selection reads as 0, for instance "0 / 3".
    m_label->setText(QString::fromStdU16String(
        std::u16string(UT_FormatString("%i / %i", GetCurrentIndex() + 1, static_cast<int>(m_buttons.size())))));
}

void TB_CategoriesSelector::UpdateRight() {
    if (m_list != nullptr) m_list->ShowCatalog(GetCurrentHandle());
}

// ---- enablers ----

void TB_CategoriesSelector::OnUpdateTbLeftContextDelete(GUT_CmdUI* cmdUI) {
    TB_Node* node = GetCurrentNode();
    const bool enabled = node != nullptr && !node->IsLocked() && !node->IsCatalogRoot();
    cmdUI->Enable(enabled);
    cmdUI->text = tbString(enabled ? "IDS_TB_DELETE_CATALOG" : "IDS_TB_DELETE");
}

void TB_CategoriesSelector::OnUpdateTbLeftContextNewCatalog(GUT_CmdUI* cmdUI) {
    // Making a catalogue from the strip has no command yet.
    cmdUI->Enable(false);
}

void TB_CategoriesSelector::OnUpdateLock(GUT_CmdUI* cmdUI) {
    TB_CatalogRootNode* root = GetCurrentGlobalRoot();
    cmdUI->Enable(root != nullptr);
    // The check mark stands for a writable library, the reverse of IsReadOnly.
    if (root != nullptr) (void)cmdUI->SetCheck(!root->IsReadOnly(), true);
}

// Depends on visibility alone, so that a library can be made while the strip is still empty.
void TB_CategoriesSelector::OnUpdateNewLibrary(GUT_CmdUI* cmdUI) { cmdUI->Enable(isVisible()); }
void TB_CategoriesSelector::OnUpdateOpenLibrary(GUT_CmdUI* cmdUI) { cmdUI->Enable(isVisible()); }
void TB_CategoriesSelector::OnUpdateSelectNext(GUT_CmdUI* cmdUI) { cmdUI->Enable(isVisible()); }
void TB_CategoriesSelector::OnUpdateSelectPrev(GUT_CmdUI* cmdUI) { cmdUI->Enable(isVisible()); }

void TB_CategoriesSelector::OnUpdateDeleteLibrary(GUT_CmdUI* cmdUI) {
    auto* root = dynamic_cast<TB_CatalogRootNode*>(GetCurrentNode());
    cmdUI->Enable(root != nullptr && !root->IsReadOnly() && isVisible());
}

void TB_CategoriesSelector::OnUpdateCloseLibrary(GUT_CmdUI* cmdUI) { cmdUI->Enable(GetCurrentGlobalRoot() != nullptr); }

// ---- commands ----

void TB_CategoriesSelector::LeaveMediaScene() {
    // Does nothing unless the project is showing its media scene; otherwise the first scene in
    // order becomes current, and the change is announced after the switch so that the message
    // carries the new scene.
    if (m_project == nullptr || !m_project->IsMediaSceneCurrent()) return;
    const std::vector<CDopeSheetObj*>& order = m_project->GetSceneOrder();
    if (order.empty() || order.front() == nullptr) return;
    m_project->SelectScene(order.front()->GetNumber());
    if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy())
        broadcaster->NotifySceneChange(nullptr, AS_DopeSheetUpdateData::kCodeSceneMadeCurrent,
                                       m_project->GetCurrentScene());
}

void TB_CategoriesSelector::ClearHistory() {
    // Drops the project's whole history, not just the steps that concern the library.
    if (m_project != nullptr && m_project->GetCommandHistory() != nullptr) m_project->GetCommandHistory()->Clear();
}

void TB_CategoriesSelector::OnTbLeftContextDelete() {
    TB_Node* node = GetCurrentNode();
    if (node == nullptr) return;
    // The enabler also rules out locked nodes, but the command checks for itself in case it is
    // reached with an outdated state.
    if (node->IsLocked()) {
        QApplication::beep();
        return;
    }
    LeaveMediaScene();
    // Read after LeaveMediaScene, so it names the scene that is current from now on; -1 stands for
    // no project or no scene.
    const std::int32_t sceneNumber =
        m_project != nullptr && m_project->GetCurrentScene() != nullptr ? m_project->GetCurrentScene()->GetNumber() : -1;
    TB_DeleteNodeCommand command(node, dynamic_cast<TB_RightListCtrlIntr*>(m_list), this, sceneNumber);
    std::unique_ptr<UT_Command> undo = command.Execute();
    if (undo != nullptr && m_project != nullptr && m_project->GetCommandHistory() != nullptr)
        m_project->GetCommandHistory()->Record(std::move(undo), tbString("IDS_TB_DELETE_CATALOG_LABEL"));
    UpdateRight();
}

void TB_CategoriesSelector::OnTbLeftContextNewCatalog() {}

void TB_CategoriesSelector::OnLock() {
    auto* root = dynamic_cast<TB_CatalogRootNode*>(GetCurrentNode());
    if (root == nullptr) return;
    // Both states are read up front because SetReadOnly changes the first and the reload below may
    // replace the root they were read from.
    const bool locked = root->IsReadOnly();
    const bool modified = root->IsModified();
    if (!locked) {
        if (modified && !askYesNo("IDS_TB_CANT_LOCK_MODIFIED_CATALOG")) return;
        ClearHistory();
    }
    if (!root->SetReadOnly(!locked)) {
        (void)UT_ShowWarning(tbString("IDS_TB_CANT_LOCK_CATALOG"));
        return;
    }
    // Locking an unmodified library ends with the reload. After locking a modified one, or
    // unlocking, the wanted state is set once more on the root that came back from the reload.
    if (!modified && !locked) {
        (void)ReloadCurrentLibrary();
        return;
    }
    TB_CatalogRootNode* reloaded = ReloadCurrentLibrary();
    if (reloaded != nullptr && !reloaded->SetReadOnly(!locked)) (void)UT_ShowWarning(tbString("IDS_TB_CANT_LOCK_CATALOG"));
}

TB_CatalogRootNode* TB_CategoriesSelector::ReloadCurrentLibrary() {
    TB_Node* node = GetCurrentNode();
    if (node == nullptr) return nullptr;
    // Path and root handle are copied out before the reload, as the old nodes may not outlive it.
    const UT_String path = node->GetPath();
    auto* root = dynamic_cast<TB_CatalogRootNode*>(node->GetRoot());
    if (root == nullptr || !root->IsGlobal()) return nullptr;
    const std::uint32_t rootHandle = m_items->FindHandleByNodeId(root->GetId());
    LeaveMediaScene();
    if (root->IsModified()) ClearHistory();
    // Button, entry and list items go before Reload replaces the nodes they refer to. ClearItems
    // follows RemoveButton because the latter may select a neighbour and have the list show it.
    RemoveButton(rootHandle);
    if (m_list != nullptr) m_list->ClearItems();
    TB_CatalogRootNode* result = TB_CatalogList::Instance().Reload(root);
    // A failed reload puts the old root back into the strip.
    if (result == nullptr) result = root;
    (void)AddButton(TB_ItemRef(result), nullptr);
    TB_Node* found = result->FindByPath(path);
    if (found == nullptr) found = result;
    std::vector<TB_Node*> chain;
    for (TB_Node* at = found; at != nullptr; at = at == result ? nullptr : at->GetParent()) chain.push_back(at);
    // Walks from the root down to the node that was current before, so the deepest one with a
    // button ends up selected. A node that no longer exists falls back to the root.
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        if (TB_CategoriesSelectorItem* button = FindButton((*at)->GetId())) setSelected(button);
    return result;
}

void TB_CategoriesSelector::OnNewLibrary() {
    PL_FileSpec library;
    if (!TB_GetLibraryFolder(library, false)) return;
    // The library folder is created on first use; if that fails the command ends silently.
    if (library.CheckAccess() != 0 && library.CreateDirectories() != 0) return;
    UT_String name;
    PL_FileSpec folder;
    // Asks for further names until one is taken by neither a file nor a folder. The catalogue file
    // then carries the folder's name: a name X leads to X/X plus the catalogue extension.
    do {
        name = TB_NextCatalogName();
        folder = inFolder(library, name);
        if (!folder.IsSet()) return;
    } while (folder.IsFile() || folder.IsDirectory());
    if (folder.CreateDirectories() != 0) return;
    PL_FileSpec file = folder;
    if (file.AppendComponent(name) != 0) return;
    file.AddExtension(TB_CatalogList::kCatalogExtension);
    TB_CatalogRootNode* root = TB_CatalogList::Instance().Create(file, file.GetFileName(false));
    if (root == nullptr) return;
    TB_CategoriesSelectorItem* button = AddButton(TB_ItemRef(root), nullptr);
    (void)root->SetReadOnly(false);
    // Marked as modified so that OnCloseLibrary asks before it lets the new library go.
    root->SetModified(true);
    setSelected(button);
}

void TB_CategoriesSelector::OnOpenLibrary() {
    // After a warning the dialog opens again; the loop ends when a library was opened or no file
    // was chosen.
    for (;;) {
        PL_FileSpec documents;
        (void)documents.SetSpecialFolder(kDocumentsFolder);
        std::vector<PL_FileSpec> files;
        GUT_GetOpenFileNames(files, false, documents.GetString(), kLibraryFilter, GUT_GetMainWindow(), "OpenLibrary",
                             UT_String());
        if (files.empty()) return;
        const PL_FileSpec& file = files.front();
        // The test is made by folder, so a second catalogue file beside an open one is refused as
        // well.
        if (TB_CatalogList::Instance().HasCatalogInFolder(file)) {
            (void)UT_ShowWarning(tbString("IDS_TB_DUPLICATE_CATALOG_OPEN"));
            continue;
        }
        if (TB_CatalogRootNode* root = TB_CatalogList::Instance().Open(file, true)) {
            (void)AddButton(TB_ItemRef(root), nullptr);
            return;
        }
        (void)UT_ShowWarning(UT_FormatWString(tbString("IDS_TB_CANT_OPEN_CATALOG"), file.GetString()));
    }
}

void TB_CategoriesSelector::RemoveCatalog(TB_CatalogRootNode* root) {
    // The root has to be the current button's catalogue, because the button removed here is
    // m_current's and is not checked for null; both callers take the root from
    // GetCurrentGlobalRoot. They do not use the root after this call.
    ClearHistory();
    RemoveButton(m_current->GetHandle());
    TB_CatalogList::Instance().Remove(root);
    if (m_list != nullptr) m_list->ClearItems();
}

void TB_CategoriesSelector::OnDeleteLibrary() {
    const int index = GetCurrentIndex();
    TB_CatalogRootNode* root = GetCurrentGlobalRoot();
    if (root == nullptr) return;
    if (!askYesNo("IDS_TB_CONFIRM_LIBRARY_DELETE")) return;
    LeaveMediaScene();
    // The catalogue's own files go; the folder only when nothing else is left in it, since a
    // catalogue may have been opened from a folder that holds other files of the user.
    std::set<UT_String> files;
    collectOwnFiles(*root, files);
    files.insert(root->GetFileName());
    files.insert(TB_CatalogRootNode::kExtraInfoFileName);
    files.insert(kBookFileName);
    files.insert(kThumbnailFileName);
    // Folder, lock path and file names are copied before RemoveCatalog, after which the root is no
    // longer consulted.
    const PL_FileSpec folder = root->GetFolder();
    const PL_FileSpec lock = root->GetLockPath();
    RemoveCatalog(root);
    if (lock.IsSet()) (void)lock.Delete();
    for (const UT_String& name : files) {
        const PL_FileSpec path = inFolder(folder, name);
        // A file that cannot be deleted is passed over; it then keeps the folder from being empty,
        // and the folder stays.
        if (path.IsSet() && path.IsFile()) (void)path.Delete();
    }
    if (folder.IsSet() && folder.IsDirectory()) {
        std::error_code error;
        const std::filesystem::path where(std::u16string(folder.GetString()));
        // The error_code overloads do not throw, and a folder that cannot be read does not count
        // as empty. remove takes away a single empty folder, not a tree.
        if (std::filesystem::is_empty(where, error) && !error) std::filesystem::remove(where, error);
    }
    setSelectedItemNdx(index);
    // RemoveCatalog emptied the list after the neighbour had been selected, and selecting that
    // neighbour again is a no-op, so the list is refilled explicitly once control is back in the
    // event loop. With this as context, Qt drops the call if the selector is destroyed first.
    QTimer::singleShot(0, this, &TB_CategoriesSelector::UpdateRight);
}

void TB_CategoriesSelector::OnCloseLibrary() {
    TB_CatalogRootNode* root = GetCurrentGlobalRoot();
    if (root == nullptr) return;
    // Closing leaves the files on disk, so the question is asked just for a modified library.
    if (root->IsModified() && !askYesNo("IDS_TB_CLOSE_MODIFIED_LIBRARY")) return;
    LeaveMediaScene();
    RemoveCatalog(root);
}

/*
 * Plays a library template as a small looping picture. SetItem gives back the previous template,
 * loads the new one through the project's media manager and counts its frames; the timer or the
 * slider then picks the current frame, which is rendered once into the canvas and afterwards taken
 * from a cache of pixmaps. UpdateControls derives the state of the button and slider from the
 * handle, project, frame count and timer, so it has to run after these change. Frame numbers alone
 * key the cache, which is why giving back a template also empties it.
 */
#include "library/browser/TB_PreviewCtrl.h"

#include "library/browser/TB_ItemMap.h"
#include "library/TB_TemplateNode.h"

#include "render/views/MMX_RenderMediaFrame.h"

#include "gui/GUT_IconLoaders.h"
#include "gui/GUT_WaitCursor.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_MediaManager.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/TB_Node.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace {

constexpr char kObjectName[] = "Template Browser Preview Ctrl";
constexpr char16_t kPlayPicture[] = u"icons/TemplateBrowserLib/play.png";
constexpr char16_t kStopPicture[] = u"icons/TemplateBrowserLib/stop.png";
constexpr int kMainSpacing = 6;
constexpr int kRowMargin = 5;
constexpr int kRowSpacing = 6;
constexpr int kSpacerSize = 20;
constexpr int kButtonSize = 20;
constexpr int kDepth = 32;  // bits per pixel of the canvas
constexpr int kMillisecondsPerSecond = 1000;

// Compares addresses only and never reads through the object pointer, so it can be asked about an
// object the manager may not hold.
bool isListedIn(const AS_MediaManager& media, const AS_MediaObj* object) {
    const AS_MediaManager::MediaList& list = media.GetMediaList();
    return std::any_of(list.begin(), list.end(),
                       [object](const UT_SharePtr<AS_MediaObj>& held) { return held.Get() == object; });
}

}  // namespace

// The frame renderer is given pointers to the canvas and the bitmap renderer. Both are declared
// before it in the class and so are destroyed after it; that order has to stay.
TB_PreviewCtrl::TB_PreviewCtrl(TB_ItemMap* itemMap, QWidget* parent)
    : QWidget(parent), m_itemMap(itemMap), m_timer(new QTimer(this)),  // the timer is the control's child
      m_renderer(true, true, false, false, true, true, false) {
    setObjectName(QString::fromLatin1(kObjectName));
    const QColor base = palette().color(QPalette::Base);
    m_canvas.SetBackgroundColor(CM_ColorRGBA(static_cast<std::uint8_t>(base.red()), static_cast<std::uint8_t>(base.green()),
                                             static_cast<std::uint8_t>(base.blue()), 255));
    (void)m_frameRenderer.Setup(true, m_labelWidth, m_labelHeight, &m_canvas, nullptr, &m_renderer, kDepth);
    // The controls are built before the signals are connected, so checking the enable box in
    // BuildControls does not call OnEnableButton. The closing UpdateControls then turns playing
    // off, since the button is not visible yet.
    BuildControls();
    connect(m_playStop, &QToolButton::toggled, this, &TB_PreviewCtrl::OnPlayStop);
    connect(m_enable, &QCheckBox::toggled, this, &TB_PreviewCtrl::OnEnableButton);
    connect(m_slider, &QSlider::valueChanged, this, &TB_PreviewCtrl::OnFrameSliderValueChanged);
    connect(m_timer, &QTimer::timeout, this, &TB_PreviewCtrl::OnTimeout);
    UpdateControls();
}

// The scene is taken from the frame renderer before the template reference goes, as the scene may
// go with it. The project is not touched here: the media object is removed from its manager only
// through SetItem, for instance by ClearItem.
TB_PreviewCtrl::~TB_PreviewCtrl() {
    m_timer->stop();
    m_frameCache.clear();
    m_frameRenderer.SetScene(nullptr);
    m_renderer.FlushTextures();
    m_template.Release();
}

void TB_PreviewCtrl::BuildControls() {
    m_label = new QLabel(this);  // child of the control, outside every layout
    m_label->setObjectName(QStringLiteral("preview label"));
    m_label->setFrameShape(QFrame::StyledPanel);
    m_label->setFrameShadow(QFrame::Sunken);
    m_label->setAutoFillBackground(true);
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::Window, palette().color(QPalette::Window));
    m_label->setPalette(labelPalette);
    m_label->resize(m_labelWidth, m_labelHeight);

    m_mainLayout = new QVBoxLayout(this);  // owned by the control
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(kMainSpacing);
    // The expanding spacer takes the free height and pushes the control row to the bottom.
    // PlaceLabel centres the label in the room this leaves.
    m_mainLayout->addItem(new QSpacerItem(kSpacerSize, kSpacerSize, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_controlRow = new QHBoxLayout();  // owned by the main layout below
    m_controlRow->setContentsMargins(kRowMargin, kRowMargin, kRowMargin, kRowMargin);
    m_controlRow->setSpacing(kRowSpacing);
    m_enable = new QCheckBox(this);  // child of the control
    m_enable->setObjectName(QStringLiteral("enable button"));
    m_enable->setMinimumSize(kButtonSize, kButtonSize);
    m_enable->setMaximumSize(kButtonSize, kButtonSize);
    m_enable->setChecked(true);
    m_slider = new QSlider(Qt::Horizontal, this);  // child of the control
    m_slider->setObjectName(QStringLiteral("frame slider"));
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_playStop = new QToolButton(this);  // child of the control
    m_playStop->setObjectName(QStringLiteral("Play-Stop"));
    m_playStop->setFixedSize(kButtonSize, kButtonSize);
    m_playStop->setCheckable(true);
    m_playStop->setIcon(GUT_LoadToggleIcon(kPlayPicture, kStopPicture, palette().color(QPalette::Button).rgba()));
    m_controlRow->addWidget(m_enable);
    m_controlRow->addWidget(m_slider);
    m_controlRow->addWidget(m_playStop);
    m_mainLayout->addLayout(m_controlRow);
}

void TB_PreviewCtrl::UpdateControls() {
    // The button's own visibility counts here, so a hidden control cannot play; showEvent calls
    // this again when the control appears.
    m_canPlay = m_playStop->isVisible() && m_handle != 0 && m_project != nullptr && m_previewEnabled;
    const bool severalFrames = m_canPlay && m_frameCount >= 2;
    {
        const QSignalBlocker blocker(m_playStop);
        m_playStop->setEnabled(severalFrames);
    }
    {
        // Without the blocker, unchecking the button would emit toggled and come back here through
        // OnPlayStop and OnStop.
        const QSignalBlocker blocker(m_playStop);
        m_playStop->setChecked(m_timer->isActive());
    }
    // The slider's signals are not blocked: a changed value reaches OnFrameSliderValueChanged, so
    // setting it to 0 also moves the current frame back to 0. With 5 frames the range is 0 to 4;
    // with fewer than 2 the slider is disabled over 0 to 1.
    m_slider->setEnabled(severalFrames);
    if (severalFrames) {
        m_slider->setRange(0, static_cast<int>(m_frameCount) - 1);
        m_slider->setValue(m_currentFrame);
    } else {
        m_slider->setRange(0, 1);
        m_slider->setValue(0);
    }
}

void TB_PreviewCtrl::SetItem(std::uint32_t handle) {
    // The handle is zeroed and the timer stopped before UpdateControls, so the controls are
    // disabled and the button unchecked by the time the template goes. If the new item then fails
    // to load, the handle stays 0.
    if (handle != m_handle) {
        m_handle = 0;
        m_timer->stop();
        UpdateControls();
        ReleaseTemplate();
    }
    if (m_project == nullptr) return;
    // With the preview off the handle is still kept, though nothing is loaded, so that
    // OnEnableButton can load the item once the preview is turned on.
    if (!m_previewEnabled) {
        m_frameCount = 0;
        m_handle = handle;
    } else if (LoadTemplate(handle)) {
        m_handle = handle;
    }
    UpdateControls();
    if (isVisible()) DrawCurrentFrame();
}

void TB_PreviewCtrl::ReleaseTemplate() {
    // This raw pointer is used after our reference is released only if the manager lists the
    // object and thus still holds it. The project must be the one the template was loaded under,
    // so clear the item before setting another project.
    AS_MediaObj* media = m_template.Get();
    AS_MediaManager* manager = m_project != nullptr ? m_project->GetMediaManager() : nullptr;
    // The manager keeps its own reference until Remove: ours goes first so that it can drop it.
    const bool listed = media != nullptr && manager != nullptr && isListedIn(*manager, media);
    m_template.Release();
    if (listed) manager->Remove(media);
    m_frameCount = 0;
    m_currentFrame = 0;
    m_frameCache.clear();
    m_renderer.FlushTextures();
}

// Needs a project, which SetItem has checked. The frame count is zeroed first, so each failing
// path leaves 0 frames.
bool TB_PreviewCtrl::LoadTemplate(std::uint32_t handle) {
    m_frameCount = 0;
    TB_Node* node = m_itemMap != nullptr ? m_itemMap->Find(handle).GetNode() : nullptr;
    AS_MediaManager* manager = m_project->GetMediaManager();
    if (node == nullptr || node->GetKind() == TB_Node::kSoundFileKind || dynamic_cast<TB_TemplateNode*>(node) == nullptr ||
        manager == nullptr)
        return false;
    const GUT_WaitCursor wait;
    // Asked before GetOrCreateForTemplate, because afterwards an object made just now could not be
    // told from one that was already there.
    const bool known = manager->FindByKey(node->GetId()) != nullptr;
    AS_MediaObj* media = manager->GetOrCreateForTemplate(*node);
    AS_CellIterator cells;
    if (media->EnsureLoaded() == nullptr || !media->ResetCellIterator(cells) || cells.GetScene() == nullptr) {
        // A media object made for this preview alone goes again.
        if (!known) manager->Remove(media);
        return false;
    }
    CDopeSheetObj& scene = *cells.GetScene();
    scene.CreateDefaultLevels(m_project->GetCameraWidth(), m_project->GetCameraHeight());
    (void)cells.SelectAll(true);
    // Frames count from 0, so a last frame of 23 gives 24 frames, and a last frame of -1 gives
    // none.
    m_frameCount = static_cast<std::uint32_t>(std::max(cells.GetSelectionLastFrame() + 1, 0));
    m_template.Reset(media);
    return true;
}

void TB_PreviewCtrl::DrawCurrentFrame() {
    if (!isVisible() || !m_template || m_frameCount == 0) {
        m_label->clear();
        return;
    }
    // A frame is rendered the first time it is shown; later rounds of the loop reuse its pixmap.
    // If rendering fails, nothing is cached and the label keeps its present picture.
    auto cached = m_frameCache.find(m_currentFrame);
    if (cached == m_frameCache.end()) {
        if (!MMX_RenderMediaFrame(m_frameRenderer, *m_template, m_currentFrame)) return;
        // The renderer leaves the alpha channel clear: the frame is shown opaque.
        const QImage picture = m_canvas.GetImage().convertToFormat(QImage::Format_RGB32);
        cached = m_frameCache.emplace(m_currentFrame, QPixmap::fromImage(picture)).first;
    }
    m_label->setPixmap(cached->second);
}

// The label is in no layout, so it is placed by hand. In a control of 200 by 150 with a row 30
// high, x is (200 - 40) / 2 = 80 and y is (120 - 40) / 2 = 40. When the height is too small, y
// stops at 0.
void TB_PreviewCtrl::PlaceLabel() {
    const int x = (width() - m_labelWidth) / 2;
    const int room = height() - m_controlRow->sizeHint().height();
    const int y = std::max(0, (room - m_labelHeight) / 2);
    m_label->setGeometry(x, y, m_labelWidth, m_labelHeight);
}

void TB_PreviewCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Sizes that arrive while the control is hidden are not acted on; showEvent places the label
    // for the size then in force.
    if (isVisible()) PlaceLabel();
}

void TB_PreviewCtrl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    PlaceLabel();
    UpdateControls();
    DrawCurrentFrame();
}

void TB_PreviewCtrl::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    OnStop();
}

void TB_PreviewCtrl::OnTimeout() {
    if (!isVisible() || m_frameCount == 0) {
        OnStop();
        return;
    }
    // Wraps to the start: with 5 frames, 4 is followed by 0. The division is safe from zero
    // because of the check above.
    m_currentFrame = (m_currentFrame + 1) % static_cast<std::int32_t>(m_frameCount);
    {
        // Blocked so that moving the slider does not draw the frame a second time through
        // OnFrameSliderValueChanged.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(m_currentFrame);
    }
    DrawCurrentFrame();
}

void TB_PreviewCtrl::OnPlay() {
    if (!m_canPlay || m_frameCount < 2) return;
    // The rate is held to at least 1, which keeps the division below from dividing by zero. At 24
    // frames a second the interval is 1000 / 24 = 41 ms, rounded down.
    const std::int32_t rate = m_project != nullptr ? std::max(m_project->GetFrameRate(), 1) : CAnimationSetObj::kDefaultFrameRate;
    m_timer->start(kMillisecondsPerSecond / rate);
}

void TB_PreviewCtrl::OnStop() {
    m_timer->stop();
    UpdateControls();
}

void TB_PreviewCtrl::OnPlayStop(bool on) {
    if (on) OnPlay();
    else OnStop();
}

void TB_PreviewCtrl::OnEnableButton(bool on) {
    m_previewEnabled = on;
    // Zeroing the handle makes SetItem see a change and give back the template. Turning the
    // preview off with item 5 releases it but keeps 5 as the handle; turning it on again loads 5
    // anew.
    const std::uint32_t handle = m_handle;
    m_handle = 0;
    OnStop();
    SetItem(handle);
}

void TB_PreviewCtrl::OnFrameSliderValueChanged(int value) {
    m_currentFrame = value;
    if (isVisible()) DrawCurrentFrame();
}

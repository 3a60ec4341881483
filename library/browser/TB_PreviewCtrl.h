#pragma once
#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/views/MMX_SceneFrameRenderer.h"

#include "scene/AS_MediaObj.h"

#include "platform/UT_SharePtr.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <map>

class CAnimationSetObj;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QSlider;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TB_ItemMap;

// The library browser's preview player. The current item's template is loaded as a media
// object of the project's media manager and its frames counted; the object is given back when
// another item, or none, is set. The art library panel keeps the control hidden, so it draws
// no frame and its play controls stay disabled: display, layout and playback act only while it
// is visible. Reads the owner's item map, which outlives it.
class TB_PreviewCtrl : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLabelSize = 40;  // pixels, both ways

    TB_PreviewCtrl(TB_ItemMap* itemMap, QWidget* parent);
    ~TB_PreviewCtrl() override;

    // Stores the project (null for none); nothing else.
    void SetProject(CAnimationSetObj* project) noexcept { m_project = project; }
    // Gives back the previous item's media object, then loads the item's template when there
    // is a project, the preview is enabled and the item is a template, image or movie item.
    void SetItem(std::uint32_t handle);
    void ClearItem() { SetItem(0); }
    // 0 while nothing is previewed.
    [[nodiscard]] std::uint32_t GetItemHandle() const noexcept { return m_handle; }

    [[nodiscard]] std::uint32_t GetFrameCount() const noexcept { return m_frameCount; }
    [[nodiscard]] std::int32_t GetCurrentFrame() const noexcept { return m_currentFrame; }
    [[nodiscard]] AS_MediaObj* GetLoadedTemplate() const noexcept { return m_template.Get(); }
    [[nodiscard]] bool CanPlay() const noexcept { return m_canPlay; }
    [[nodiscard]] QSlider* GetFrameSlider() const noexcept { return m_slider; }
    [[nodiscard]] QToolButton* GetPlayStopButton() const noexcept { return m_playStop; }
    [[nodiscard]] QCheckBox* GetEnableButton() const noexcept { return m_enable; }
    [[nodiscard]] const SR_BitMapRenderer& GetRenderer() const noexcept { return m_renderer; }

public slots:
    void OnTimeout();
    void OnPlay();
    void OnStop();
    void OnPlayStop(bool on);
    void OnEnableButton(bool on);
    void OnFrameSliderValueChanged(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Playback stops with the control out of sight.
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void UpdateControls();
    // Removes the loaded template from the project's media manager (or just drops it without a
    // project) and forgets its frames.
    void ReleaseTemplate();
    // Loads the template of the entry's node; false, leaving the media manager as it was,
    // when it does not load or has no scene to show.
    bool LoadTemplate(std::uint32_t handle);
    void DrawCurrentFrame();
    void PlaceLabel();

    TB_ItemMap* m_itemMap = nullptr;      // the owner's
    CAnimationSetObj* m_project = nullptr;  // not owned
    QTimer* m_timer = nullptr;            // child of the control
    QVBoxLayout* m_mainLayout = nullptr;
    QHBoxLayout* m_controlRow = nullptr;
    QSlider* m_slider = nullptr;
    QToolButton* m_playStop = nullptr;
    QCheckBox* m_enable = nullptr;
    QLabel* m_label = nullptr;
    std::int32_t m_labelWidth = kLabelSize;
    std::int32_t m_labelHeight = kLabelSize;
    std::uint32_t m_handle = 0;
    UT_SharePtr<AS_MediaObj> m_template;
    std::uint32_t m_frameCount = 0;
    std::int32_t m_currentFrame = 0;
    SR_BitMapCanvasQImage m_canvas;
    SR_BitMapRenderer m_renderer;
    MMX_SceneFrameRenderer m_frameRenderer;
    std::map<std::int32_t, QPixmap> m_frameCache;
    bool m_canPlay = true;
    bool m_previewEnabled = true;
};

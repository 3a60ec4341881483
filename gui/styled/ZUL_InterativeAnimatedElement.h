#pragma once
#include "gui/styled/ZUL_AnimatedState.h"

#include <QtWidgets/QToolButton>

#include <map>

class QLabel;
class ZUL_Animation;

// Button-like element of the layout files that plays a looping movie for each interaction
// state (normal, on, disabled, mouse over, mouse down, the moments of pressing and releasing,
// and the on variants of over and down) above a caption or caption picture. The movies are
// found next to one base picture by their suffixes; a state without a file of its own gets a
// one-frame movie made from its base state's first frame when it has a generator. The state
// shown is the valid one of highest priority whose key bits are all set in the current flags;
// the choice is remembered per flag combination. Owns its movies; paints nothing itself.
class ZUL_InterativeAnimatedElement : public QToolButton {
    Q_OBJECT
public:
    // State flags.
    static constexpr unsigned kOn = 1;
    static constexpr unsigned kDisabled = 2;
    static constexpr unsigned kMouseOver = 4;
    static constexpr unsigned kMouseDown = 8;
    // Transient flags, emptied by every state choice.
    static constexpr unsigned kJustPressed = 16;
    static constexpr unsigned kJustReleased = 32;

    ZUL_InterativeAnimatedElement(QWidget* parent, const QString& name);
    ~ZUL_InterativeAnimatedElement() override;

    // Discards every movie and caption picture, then loads the states from the base picture
    // at path (an empty path only discards) and shows state 0. speedPercent: 100 plays at the
    // files' own pace. transformCaptions: a missing caption picture is generated from the base
    // state's one instead of copied.
    void setBaseImagePath(const QString& path, bool cacheAllFrames, int speedPercent, bool transformCaptions);
    void ChangeCurrentAnimation(unsigned key);
    // The state that fits the flags best; empties the transient flags.
    [[nodiscard]] unsigned SelectState();
    [[nodiscard]] bool HasValidMovie(unsigned key) const;
    [[nodiscard]] bool HasStatePicture(unsigned key) const;

    void SetLabelText(const QString& text);
    void SetUseTextImage(bool use);
    void SetButtonBehaviour(bool isButton) { m_isButton = isButton; }
    void SetUrl(const QString& url) { m_url = url; }
    void SetLabelVisible(bool visible);
    void SetScaledContent(bool scaled);

    [[nodiscard]] ZUL_Animation* GetCurrentMovie() const noexcept { return m_currentMovie; }
    // None for a state without a movie or an unknown key.
    [[nodiscard]] ZUL_Animation* GetStateMovie(unsigned key) const;
    [[nodiscard]] QPixmap GetStatePicture(unsigned key) const;
    [[nodiscard]] unsigned GetStateFlags() const noexcept { return m_stateFlags; }
    [[nodiscard]] QLabel* GetPictureLabel() const noexcept { return m_pictureLabel; }
    [[nodiscard]] QLabel* GetTextLabel() const noexcept { return m_textLabel; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    // The picture generators of the states.
    [[nodiscard]] static QPixmap SelectedLook(const QPixmap& picture);
    [[nodiscard]] static QPixmap DisabledLook(const QPixmap& picture);
    // Scaled smoothly to 3 pixels less wide (height in proportion), centred on a transparent
    // picture of the unchanged size.
    [[nodiscard]] static QPixmap ShrunkLook(const QPixmap& picture);

public slots:
    void OnCurrentMovieLoopFinished();
    void OnCurrentMovieNeedsReplacement();
    void OnToggle(bool on);
    void OnClicked(bool checked);
    void ReselectCurrentMovie();
    void ReselectCurrentMovieOnNextLoop();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void DiscardStates();
    void LoadState(unsigned key, const QString& base, const QString& extension, const QString& baseName,
                   bool cacheAllFrames, int speedPercent, bool transformCaptions);
    void RequestReselection();

    unsigned m_stateFlags = 0;
    unsigned m_transientFlags = 0;
    std::map<unsigned, ZUL_AnimatedState> m_states;  // by key, ascending
    std::map<unsigned, unsigned> m_selectionMemo;    // flag combination -> chosen key
    bool m_isButton = false;
    ZUL_Animation* m_currentMovie = nullptr;  // one of the states' movies, or none
    QLabel* m_pictureLabel = nullptr;         // child, plays the current movie
    QLabel* m_textLabel = nullptr;            // child, caption or caption picture
    QString m_labelText;
    bool m_useTextImage = false;
    QString m_url;
};

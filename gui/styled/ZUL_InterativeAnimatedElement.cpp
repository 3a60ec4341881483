/*
 * Shows a tool button's picture as a movie that changes with the button's interaction state.
 * setBaseImagePath loads a movie and a caption picture for each state, from files or generated
 * from another state. Slots such as OnToggle change flag bits and request a reselection; when the
 * event loop runs again, SelectState picks the best fitting state and ChangeCurrentAnimation puts
 * its movie on display. The current movie is one of those the states hold, so DiscardStates lets
 * go of it before deleting them.
 */
#include "gui/styled/ZUL_InterativeAnimatedElement.h"

#include "gui/styled/ZUL_Animation.h"
#include "gui/styled/ZUL_StripBracketHints.h"

#include <QtCore/QBuffer>
#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Space between the picture and the caption.
constexpr int kLabelSpacing = 2;
// How much narrower the over and down looks are than the picture they come from.
constexpr int kShrinkPixels = 3;
constexpr unsigned kNormal = 0;

// The movie formats tried, in order, when a state has no file with the base picture's extension.
constexpr const char* kFallbackExtensions[] = {".gif", ".png", ".mng"};

// A relative path is taken against the process's current folder, not against the folder of a
// ZUL_BaseFolderScope.
QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

bool isFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// The state's movie file: base + suffix + the base picture's extension, else the first existing
// fallback, else the last fallback name (which makes an invalid movie).
QString movieFileName(const QString& base, const QString& suffix, const QString& extension) {
    // For base "ok", suffix "_over" and extension ".gif" the first try is "ok_over.gif"; if only
    // "ok_over.png" exists, the loop stops at that name.
    QString name = base + suffix + extension;
    if (isFile(name)) return name;
    for (const char* fallback : kFallbackExtensions) {
        name = base + suffix + QString::fromLatin1(fallback);
        if (isFile(name)) break;
    }
    return name;
}

// A one-frame movie of the picture, or none when it cannot be encoded. The movie owns its bytes.
ZUL_Animation* movieOfPicture(const QPixmap& picture, QObject* parent, bool cacheAll, bool replaceAfterLoop,
                              int speed) {
    QByteArray png;
    QBuffer out(&png);
    if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, "PNG")) return nullptr;
    auto bytes = std::make_unique<QBuffer>();
    bytes->setData(png);
    if (!bytes->open(QIODevice::ReadOnly)) return nullptr;
    auto* movie = new ZUL_Animation(bytes.get(), QByteArray("png"), parent, cacheAll, replaceAfterLoop, speed);
    // QMovie only borrows its device, so the buffer must live as long as the movie. Until this
    // point the unique_ptr frees it on an early exit.
    bytes.release()->setParent(movie);
    return movie;
}

}  // namespace

ZUL_InterativeAnimatedElement::ZUL_InterativeAnimatedElement(QWidget* parent, const QString& name)
    : QToolButton(parent) {
    setObjectName(name);
    m_pictureLabel = new QLabel(this);
    m_textLabel = new QLabel(QStringLiteral("NOT SET"), this);
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setAlignment(Qt::AlignCenter);
    auto* box = new QVBoxLayout(this);
    box->setSpacing(kLabelSpacing);
    box->setContentsMargins(0, 0, 0, 0);
    // The stretches above and below centre the picture in the space left over, with the caption at
    // the bottom edge.
    box->addStretch();
    box->addWidget(m_pictureLabel);
    box->addStretch();
    box->addWidget(m_textLabel);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);

    const auto add = [this](unsigned key, const char* stateName, const char* suffix, unsigned priority,
                            bool replaceAfterLoop, ZUL_AnimatedState::Generator generator, unsigned baseState) {
        ZUL_AnimatedState state;
        state.name = QString::fromLatin1(stateName);
        state.suffix = QString::fromLatin1(suffix);
        state.priority = priority;
        state.replaceAfterLoop = replaceAfterLoop;
        state.generator = generator;
        state.baseState = baseState;
        m_states.emplace(key, state);
    };
    // A key is the set of flag bits the state needs: 5 is 4 with 1, and 9 is 8 with 1. Priorities
    // are distinct, so two fitting states never tie, and Disabled at 99 beats the rest. The states
    // without a generator, 16 and 32, take part only when they have a file of their own. A new
    // state's base should have a lower key, as here.
    add(0, "Normal", "", 0, false, nullptr, 0);
    add(1, "Normal-on", "_on", 2, false, &SelectedLook, 0);
    add(2, "Disabled", "_disabled", 99, false, &DisabledLook, 0);
    add(4, "MouseOver", "_over", 1, false, &ShrunkLook, 0);
    add(8, "MouseDown", "_click", 3, false, &ShrunkLook, 4);
    add(16, "MousePress", "_press", 4, true, nullptr, 0);
    add(32, "MouseRelease", "_release", 5, true, nullptr, 0);
    add(5, "MouseOver-on", "_on_over", 6, true, &ShrunkLook, 1);
    add(9, "MouseDown-on", "_on_click", 7, true, &ShrunkLook, 5);
}

// The movies are also children of this widget, but deleting them here happens while the picture
// label still exists and can let go of its movie.
ZUL_InterativeAnimatedElement::~ZUL_InterativeAnimatedElement() { DiscardStates(); }

QPixmap ZUL_InterativeAnimatedElement::SelectedLook(const QPixmap& picture) {
    // QIcon derives the selected look from the single picture it holds; asking for the picture's
    // own size keeps the dimensions.
    return QIcon(picture).pixmap(picture.size(), QIcon::Selected, QIcon::On);
}

QPixmap ZUL_InterativeAnimatedElement::DisabledLook(const QPixmap& picture) {
    return QIcon(picture).pixmap(picture.size(), QIcon::Disabled, QIcon::Off);
}

QPixmap ZUL_InterativeAnimatedElement::ShrunkLook(const QPixmap& picture) {
    if (picture.isNull()) return {};
    QPixmap result(picture.size());
    result.fill(Qt::transparent);
    // A 32 by 32 picture is scaled to 29 by 29 and drawn at offset 1, 1 on a transparent 32 by 32
    // ground. A picture three pixels wide or less leaves only the transparent ground.
    const int width = picture.width() - kShrinkPixels;
    if (width <= 0) return result;
    const QPixmap smaller = picture.scaledToWidth(width, Qt::SmoothTransformation);
    QPainter painter(&result);
    painter.drawPixmap((picture.width() - smaller.width()) / 2, (picture.height() - smaller.height()) / 2, smaller);
    return result;
}

void ZUL_InterativeAnimatedElement::DiscardStates() {
    // The current movie is disconnected and stopped, and the label releases it, before the loop
    // deletes it; otherwise both would be left with a dangling pointer.
    if (m_currentMovie != nullptr) {
        m_currentMovie->Detach();
        m_currentMovie = nullptr;
    }
    if (m_pictureLabel != nullptr) m_pictureLabel->setMovie(nullptr);
    for (auto& [key, state] : m_states) {
        delete state.movie;
        state.movie = nullptr;
        state.captionPicture = QPixmap();
    }
    // The choices were made for the movies just discarded.
    m_selectionMemo.clear();
}

void ZUL_InterativeAnimatedElement::setBaseImagePath(const QString& path, bool cacheAllFrames, int speedPercent,
                                                     bool transformCaptions) {
    DiscardStates();
    if (path.isEmpty()) return;
    const QString fullPath = absolute(path);
    {
        // A throwaway movie tests the file before anything is loaded. The old states are already
        // gone by now, so a bad file leaves the element without movies, as an empty path does.
        ZUL_Animation trial(this, fullPath, cacheAllFrames, false, speedPercent);
        if (!trial.isValid()) {
            qDebug().noquote().nospace()
                << "ERROR in ZUL_InterativeAnimatedElement::setBaseImagePath: no normal image, file not found or bad format ("
                << fullPath << ")";
            qDebug().noquote().nospace() << "QMovie number of supported file format "
                                         << QMovie::supportedFormats().size();
            return;
        }
    }
    // The extension starts at the last dot of the file name; a name without one has none.
    const QString fileName = QFileInfo(path).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype extensionLength = dot < 0 ? 0 : fileName.size() - dot;
    // "pics/ok.v2.gif" splits into "pics/ok.v2" and ".gif". Only the file name is searched for the
    // dot, so a dot in a folder name doesn't count: "pics.v2/ok" has an empty extension.
    const QString base = path.left(path.size() - extensionLength);
    const QString extension = path.right(extensionLength);
    // Generated states borrow from states already loaded. Each base key in the constructor's table
    // is lower than the key built on it, so ascending key order satisfies this.
    for (const auto& [key, state] : m_states)
        LoadState(key, base, extension, fileName, cacheAllFrames, speedPercent, transformCaptions);
    // Starts the Normal movie at once without looking at the flags; they count again at the next
    // reselection.
    ChangeCurrentAnimation(kNormal);
}

void ZUL_InterativeAnimatedElement::LoadState(unsigned key, const QString& base, const QString& extension,
                                              const QString& baseName, bool cacheAllFrames, int speedPercent,
                                              bool transformCaptions) {
    ZUL_AnimatedState& state = m_states.at(key);
    QPixmap caption(absolute(base + state.suffix + QStringLiteral("_text.png")));
    if (caption.isNull() && state.generator != nullptr) {
        // A base state without a caption picture is replaced by Normal; if that has none either,
        // the caption stays null and the state can still load.
        const unsigned from = HasStatePicture(state.baseState) ? state.baseState : kNormal;
        if (HasStatePicture(from)) {
            const QPixmap& source = m_states.at(from).captionPicture;
            // Without transformation the state shows its source's caption unaltered.
            caption = transformCaptions ? state.generator(source) : source.copy();
        }
    }
    const QString file = absolute(movieFileName(base, state.suffix, extension));
    auto movie = std::make_unique<ZUL_Animation>(this, file, cacheAllFrames, state.replaceAfterLoop, speedPercent);
    if (!movie->isValid() && state.generator != nullptr) {
        // State 8 builds on state 4, so when both are generated the picture shrinks twice: from
        // 100 pixels wide to 97, then to about 94, on the same 100 pixel ground.
        const unsigned from = HasValidMovie(state.baseState) ? state.baseState : kNormal;
        ZUL_Animation* source = m_states.at(from).movie;
        // The generator needs the first frame, so the source is moved there before its current
        // picture is read. AttachTo later resets the frame tracking that this jump affects.
        if (source != nullptr && source->jumpToFrame(0)) {
            const QPixmap generated = state.generator(source->currentPixmap());
            if (ZUL_Animation* made =
                    movieOfPicture(generated, this, cacheAllFrames, state.replaceAfterLoop, speedPercent))
                movie.reset(made);
            if (!movie->isValid())
                qDebug().noquote().nospace() << "ERROR: Cannot generate image [Image = " << baseName
                                             << "], [State = " << state.name << "]";
        }
    }
    // The caption is dropped together with the movie, so a state without a movie can't lend its
    // caption to another state either.
    if (!movie->isValid()) return;
    state.movie = movie.release();
    state.captionPicture = caption;
}

unsigned ZUL_InterativeAnimatedElement::SelectState() {
    const unsigned flags = m_stateFlags | m_transientFlags;
    // Transient flags count for one selection only; the next one sees just the lasting flags
    // unless they are set again.
    m_transientFlags = 0;
    // The result depends on the flags and on which states have a valid movie. Loading settles the
    // latter, so an answer holds until DiscardStates clears the memo.
    if (const auto remembered = m_selectionMemo.find(flags); remembered != m_selectionMemo.end())
        return remembered->second;
    unsigned best = kNormal;
    unsigned bestPriority = m_states.at(kNormal).priority;
    for (const auto& [key, state] : m_states) {
        // A state fits when all its bits are set. With flags 9, states 1, 8 and 9 fit with
        // priorities 2, 3 and 7, so 9 wins; if 9 has no movie, 8 does. Normal is the starting
        // choice and needs no bits.
        if (key == kNormal || (key & flags) != key || state.priority <= bestPriority || !HasValidMovie(key)) continue;
        best = key;
        bestPriority = state.priority;
    }
    m_selectionMemo.emplace(flags, best);
    return best;
}

bool ZUL_InterativeAnimatedElement::HasValidMovie(unsigned key) const {
    const auto found = m_states.find(key);
    return found != m_states.end() && found->second.movie != nullptr && found->second.movie->isValid();
}

bool ZUL_InterativeAnimatedElement::HasStatePicture(unsigned key) const {
    const auto found = m_states.find(key);
    return found != m_states.end() && !found->second.captionPicture.isNull();
}

ZUL_Animation* ZUL_InterativeAnimatedElement::GetStateMovie(unsigned key) const {
    const auto found = m_states.find(key);
    return found == m_states.end() ? nullptr : found->second.movie;
}

QPixmap ZUL_InterativeAnimatedElement::GetStatePicture(unsigned key) const {
    const auto found = m_states.find(key);
    return found == m_states.end() ? QPixmap() : found->second.captionPicture;
}

void ZUL_InterativeAnimatedElement::ChangeCurrentAnimation(unsigned key) {
    // The movie shown so far keeps running when the requested state has none.
    if (!HasValidMovie(key)) {
        qDebug().noquote().nospace()
            << "WARNING: ZUL_InterativeAnimatedElement::ChangeCurrentAnimation : trying to set a invalid movie ["
            << key << "]";
        return;
    }
    const ZUL_AnimatedState& state = m_states.at(key);
    // Done before the check for an unchanged movie, so that turning on caption pictures takes
    // effect even when the state stays the same.
    if (m_useTextImage && !state.captionPicture.isNull()) m_textLabel->setPixmap(state.captionPicture);
    if (state.movie == m_currentMovie) return;
    // The old movie is detached before the new one is attached, so at most one movie reports to
    // this element.
    if (m_currentMovie != nullptr) m_currentMovie->Detach();
    m_currentMovie = state.movie;
    m_currentMovie->AttachTo(this);
    // The label gets the movie before it starts, so it receives the first frame.
    m_pictureLabel->setMovie(m_currentMovie);
    if (!m_currentMovie->IsRunning()) m_currentMovie->start();
}

void ZUL_InterativeAnimatedElement::SetLabelText(const QString& text) {
    m_labelText = ZUL_StripBracketHints(text);
    // An empty text is stored but leaves the label as it is, and while caption pictures are in use
    // the label isn't touched.
    if (!text.isEmpty() && !m_useTextImage) m_textLabel->setText(m_labelText);
}

void ZUL_InterativeAnimatedElement::SetUseTextImage(bool use) {
    m_useTextImage = use;
    if (use) m_textLabel->setText(QString());
    // The caption picture isn't set here; it arrives when the queued reselection runs
    // ChangeCurrentAnimation.
    RequestReselection();
}

void ZUL_InterativeAnimatedElement::SetLabelVisible(bool visible) { m_textLabel->setVisible(visible); }

void ZUL_InterativeAnimatedElement::SetScaledContent(bool scaled) { m_pictureLabel->setScaledContents(scaled); }

void ZUL_InterativeAnimatedElement::RequestReselection() {
    // The change waits for the event loop because requests can come from inside a movie's loop-end
    // signal. Starting another movie there would make its first frame change go unrecorded, as
    // ZUL_Animation ignores frame changes during that signal. With this element as context, a
    // pending call is dropped if the element is destroyed.
    QTimer::singleShot(0, this, &ZUL_InterativeAnimatedElement::ReselectCurrentMovie);
}

void ZUL_InterativeAnimatedElement::OnCurrentMovieLoopFinished() {}

void ZUL_InterativeAnimatedElement::OnCurrentMovieNeedsReplacement() { RequestReselection(); }

void ZUL_InterativeAnimatedElement::OnToggle(bool on) {
    // The bit changes at once, but the picture follows only when the queued reselection runs.
    m_stateFlags = on ? m_stateFlags | kOn : m_stateFlags & ~kOn;
    RequestReselection();
}

void ZUL_InterativeAnimatedElement::ReselectCurrentMovie() { ChangeCurrentAnimation(SelectState()); }

void ZUL_InterativeAnimatedElement::ReselectCurrentMovieOnNextLoop() {
    // A running movie plays its loop to the end first. One that is paused or stopped asks for
    // replacement immediately, which still goes through the event loop.
    if (m_currentMovie != nullptr) m_currentMovie->ReplaceAtLoopEnd();
}

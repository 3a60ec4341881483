/*
 * Connects the platform-neutral windows to their toolkit implementations. A window owns one
 * implementation and sends its calls down through that pointer, while a basic window also
 * registers itself as the owner, so that events can come back up. Dock and splitter calls and the
 * size queries cope with an implementation that is absent or of another kind; the other forwards
 * of a basic window need one set beforehand.
 */
#include "timeline/TL_Window.h"

#include "timeline/TL_DragObject.h"

#include <utility>

TL_Window::~TL_Window() = default;

void TL_Window::SetImplementation(std::unique_ptr<TL_WindowImplementation> implementation) {
    // Two smart pointers would otherwise own one object, and the argument's destructor would
    // delete what the member still holds.
    if (implementation.get() == m_implementation.get()) {
        (void)implementation.release();  // the same object: keep the one held
        return;
    }
    m_implementation = std::move(implementation);
}

void TL_Window::Create() {
    if (m_implementation != nullptr) m_implementation->Create();
}

void TL_DockWindow::SetContent(TL_Window& content) {
    // The dock gets a plain pointer: the content window goes on owning its implementation, which
    // has to be set before this call or the dock receives null.
    if (auto* dock = dynamic_cast<TL_DockWindowImplementation*>(GetImplementation()))
        dock->SetContent(content.GetImplementation());
}

void TL_SplitterWindow::SetShown(bool shown) {
    if (auto* splitter = dynamic_cast<TL_SplitterWindowImplementation*>(GetImplementation())) splitter->SetShown(shown);
}

void TL_BasicWindow::SetImplementation(std::unique_ptr<TL_WindowImplementation> implementation) {
    TL_Window::SetImplementation(std::move(implementation));
    // Comes after the base call because GetBasicImplementation reads the pointer stored there.
    // Null, or an implementation of another kind, has no owner to set.
    if (TL_BasicWindowImplementation* basic = GetBasicImplementation()) basic->SetOwner(this);
}

TL_BasicWindowImplementation* TL_BasicWindow::GetBasicImplementation() const noexcept {
    return dynamic_cast<TL_BasicWindowImplementation*>(GetImplementation());
}

// Measures 0 without a basic implementation, so the size can be asked for before one is set.
std::int32_t TL_BasicWindow::GetWidth() const {
    const TL_BasicWindowImplementation* basic = GetBasicImplementation();
    return basic != nullptr ? basic->GetWidth() : 0;
}

std::int32_t TL_BasicWindow::GetHeight() const {
    const TL_BasicWindowImplementation* basic = GetBasicImplementation();
    return basic != nullptr ? basic->GetHeight() : 0;
}

// This forward and those below use the implementation without a test, so SetImplementation must
// have supplied a basic one first.
void TL_BasicWindow::SetClientRect(const TL_Rect& rect) { GetBasicImplementation()->SetClientRect(rect); }
TL_Rect TL_BasicWindow::GetClientRect() const { return GetBasicImplementation()->GetClientRect(); }
void TL_BasicWindow::StartTimer() { GetBasicImplementation()->StartTimer(); }
void TL_BasicWindow::KillTimer() { GetBasicImplementation()->KillTimer(); }
void TL_BasicWindow::InvalidateRect(const TL_Rect& rect) { GetBasicImplementation()->InvalidateRect(rect); }
void TL_BasicWindow::Invalidate() { InvalidateRect(TL_Rect{0, 0, GetWidth(), GetHeight()}); }
void TL_BasicWindow::Update() { GetBasicImplementation()->Update(); }
void TL_BasicWindow::SetCursor(std::int32_t shape) { GetBasicImplementation()->SetCursor(shape); }
void TL_BasicWindow::Capture() { GetBasicImplementation()->Capture(); }
void TL_BasicWindow::StartDrag(std::unique_ptr<TL_DragObject> object) {
    GetBasicImplementation()->StartDrag(std::move(object));
}
TL_VisualControl* TL_BasicWindow::GetCapture() const { return GetBasicImplementation()->GetCapture(); }
void TL_BasicWindow::SetAcceptedTypes(const TL_DragObjectTypes& types) {
    GetBasicImplementation()->SetAcceptedTypes(types);
}
void TL_BasicWindow::SetDropActions(std::int32_t actions) { GetBasicImplementation()->SetDropActions(actions); }
TL_DDDragObject* TL_BasicWindow::GetDragObject() const { return GetBasicImplementation()->GetDragObject(); }
const DS_PasteOptions& TL_BasicWindow::GetDropOptions() const { return GetBasicImplementation()->GetDropOptions(); }
void TL_BasicWindow::AddLinkedWindow(TL_BasicWindow* window) { GetBasicImplementation()->AddLinkedWindow(window); }
bool TL_BasicWindow::ChooseColor(std::array<std::uint8_t, 4>& colour) {
    return GetBasicImplementation()->ChooseColor(colour);
}
bool TL_BasicWindow::AskInteger(const UT_String& title, const UT_String& label, std::int32_t minimum,
                                std::int32_t maximum, std::int32_t& value) {
    return GetBasicImplementation()->AskInteger(title, label, minimum, maximum, value);
}
void TL_BasicWindow::SetToolTip(const UT_String* text) { GetBasicImplementation()->SetToolTip(text); }

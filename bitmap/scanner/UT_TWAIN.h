#pragma once
#include "bitmap/scanner/UT_TWAINSourceManager.h"
#include "bitmap/scanner/UT_TWAINTypes.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <memory>

class BM_UncompressedBitmap;
class UT_TWAINListener;

// One connection to the scanner source manager, with the acquisition state of the
// image-acquisition standard: 2 manager loaded, 3 manager open, 4 source open, 5 source
// enabled, 6 transfer ready, 7 transferring. Acquire enables the source with its user
// interface, runs a modal loop on the GUI thread until the source is disabled again, and
// hands every image to the listener. Operations answer the manager's return code of their
// last call (0 success), or -1 when the state does not allow them.
// At most one object exists; whoever created it (Create) owns it, and deleting it closes
// the source and the manager. The source manager itself stays for the rest of the run.
class UT_TWAIN : public QObject {
    Q_OBJECT

public:
    ~UT_TWAIN() override;

    // A new object in state 2, the caller's; null while one exists or when no source manager
    // can be had.
    [[nodiscard]] static std::unique_ptr<UT_TWAIN> Create();
    // The existing object (its creator's), or null.
    [[nodiscard]] static UT_TWAIN* Instance() noexcept;
    // Makes sure the process has its source manager (SANE unless one was installed).
    [[nodiscard]] static bool LoadSourceManager();
    // Puts a source manager in place of the process's one, such as a SANE manager with
    // preset choices. Refused (false) while an object exists.
    [[nodiscard]] static bool InstallSourceManager(std::unique_ptr<UT_TWAINSourceManager> manager);

    [[nodiscard]] int OpenSourceManager();
    [[nodiscard]] int CloseSourceManager();
    // Shows the manager's selection; the choice becomes the source OpenSource opens.
    [[nodiscard]] int SelectSource();
    [[nodiscard]] int OpenSource();
    [[nodiscard]] int CloseSource();
    [[nodiscard]] int DisableSource();
    // Acquires until the user closes the source; the listener is used only meanwhile.
    int Acquire(UT_TWAINListener* listener);

    // Takes a message of the enabled source: an image is ready (kMsgXferReady) or the user
    // closed the source (kMsgCloseDSReq). The work is posted to run later on the GUI
    // thread. False when there is no object, no enabled source, or the message is neither.
    static bool FilterEvent(std::uint16_t sourceMessage);

    // Writes one strip into a 1-bit, 8-bit grey or 24-bit RGB map made for the image, as
    // the strip conversion table says (UT_TWAINStrip.h). bytes is how much the transfer
    // buffer holds. A strip that claims rows or bytes outside the map or the buffer is
    // refused whole: false, and the map is unchanged.
    [[nodiscard]] static bool CopyStrip(const UT_TWAINImageInfo& info, const UT_TWAINImageMemXfer& strip,
                                        BM_UncompressedBitmap& map, std::uint64_t bytes);

    [[nodiscard]] int GetState() const noexcept { return m_state; }
    [[nodiscard]] const UT_TWAINIdentity& GetApplicationIdentity() const noexcept { return m_appIdentity; }
    [[nodiscard]] const UT_TWAINIdentity& GetSourceIdentity() const noexcept { return m_sourceIdentity; }

private slots:
    void closeRequest();
    void xferReady();

private:
    UT_TWAIN();

    // One image: map, strips, end of transfer. Returns with the state 5 or 6.
    void TransferOne();
    [[nodiscard]] std::unique_ptr<BM_UncompressedBitmap> MakeMap(const UT_TWAINImageInfo& info) const;

    int m_state = 2;
    QPointer<QWidget> m_parent;  // the application's main window, taken at construction
    UT_TWAINIdentity m_appIdentity;
    UT_TWAINIdentity m_sourceIdentity;
    UT_TWAINListener* m_listener = nullptr;  // not owned; set only within Acquire
};

/*
 * Detects other running copies of the program through time-stamped marker files in a common
 * folder. A timer rewrites this run's marker, while a query scans the folder, compares the time in
 * each foreign marker with the present and deletes the stale ones it meets. The global instance
 * sits in a function-local slot. Closing the application empties that slot and sets a flag, so
 * that a later query scans the folder without making an instance, and with it a marker, again.
 */
#include "platform/UT_MultipleInstancesUtil.h"

#include "platform/PL_DirectoryIterator.h"
#include "platform/PL_FileSpec.h"
#include "platform/UT_PrivateFolder.h"
#include "platform/UT_QtString.h"
#include "platform/detail/endsWith.h"
#include "platform/detail/moveFile.h"
#include "platform/detail/programTempFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDataStream>
#include <QtCore/QFile>

#include <unistd.h>

#include <vector>

namespace {

constexpr char16_t kMarkerExtension[] = u".ins";
constexpr char16_t kPartialSuffix[] = u".part";  // a marker being written; never listed as one
// A fixed stream version, so that runs built against other Qt versions read each other.
constexpr QDataStream::Version kMarkerStreamVersion = QDataStream::Qt_6_0;

UT_MultipleInstancesUtil*& instancesUtilSlot() noexcept {
    static UT_MultipleInstancesUtil* instance = nullptr;  // lives until OnAppClosing
    return instance;
}

// Set at the end of the run, after which no marker of ours is written again.
bool& runHasEnded() noexcept {
    static bool ended = false;
    return ended;
}

using platform_detail::endsWith;

}  // namespace

UT_MultipleInstancesUtil::UT_MultipleInstancesUtil(const UT_String& folder, Clock clock)
    : m_folder(folder), m_clock(std::move(clock)), m_instanceId(newBracedUuid()) {
    m_refreshTimer.setSingleShot(false);
    m_refreshTimer.setInterval(kRefreshIntervalMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &UT_MultipleInstancesUtil::LogMyInstance);
    // A timer needs an application's event loop; without one the marker is written just once below
    // and goes stale after 600 seconds unless LogMyInstance is called again.
    if (QCoreApplication::instance()) m_refreshTimer.start();
    LogMyInstance();
}

UT_MultipleInstancesUtil::~UT_MultipleInstancesUtil() {
    m_refreshTimer.stop();
    // With an empty folder no marker was written, and the path would be a bare file name in the
    // working directory.
    if (!m_folder.empty()) (void)PL_FileSpec(GetMarkerPath()).Delete();
}

UT_MultipleInstancesUtil* UT_MultipleInstancesUtil::Instance() {
    UT_MultipleInstancesUtil*& slot = instancesUtilSlot();
    if (slot) return slot;
    slot = new UT_MultipleInstancesUtil(UT_GetProgramTempFolder());  // owned by the slot until OnAppClosing
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QObject::destroyed, slot, &UT_MultipleInstancesUtil::OnAppClosing);
    return slot;
}

UT_MultipleInstancesUtil* UT_MultipleInstancesUtil::FindInstance() noexcept { return instancesUtilSlot(); }

void UT_MultipleInstancesUtil::InstallInstance(std::unique_ptr<UT_MultipleInstancesUtil> util) {
    UT_MultipleInstancesUtil*& slot = instancesUtilSlot();
    // The old instance dies at the end of this function, when the slot already holds its
    // successor, so nothing can find a half-destroyed object through the slot.
    std::unique_ptr<UT_MultipleInstancesUtil> old(slot);
    slot = util.release();
}

UT_String UT_MultipleInstancesUtil::GetMarkerPath() const { return m_folder + m_instanceId + kMarkerExtension; }

QDateTime UT_MultipleInstancesUtil::Now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

bool UT_MultipleInstancesUtil::WriteMarker(const UT_String& path, const QDateTime& time) {
    const PL_FileSpec target(path);
    if (!target.IsSet()) return false;
    const UT_String partial = target.GetString() + kPartialSuffix;
    {
        QFile file(UT_QStringFromWString(partial));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        QDataStream stream(&file);
        stream.setVersion(kMarkerStreamVersion);
        stream << time;
        // The data must reach the disk before the rename below; otherwise a crash could leave the
        // final name on an empty or cut-off file.
        const bool written = stream.status() == QDataStream::Ok && file.flush() && ::fsync(file.handle()) == 0;
        file.close();
        if (!written) {
            (void)PL_FileSpec(partial).Delete();
            return false;
        }
    }
    if (moveReplacing(PL_FileSpec(partial).ToNarrowString(), target.ToNarrowString()) != 0) {
        (void)PL_FileSpec(partial).Delete();
        return false;
    }
    return true;
}

QDateTime UT_MultipleInstancesUtil::ReadMarker(const UT_String& path) {
    QFile file(UT_QStringFromWString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QDataStream stream(&file);
    stream.setVersion(kMarkerStreamVersion);
    QDateTime time;
    stream >> time;
    // A file that ends too early sets the stream status, so it yields an invalid time, which
    // ScanMarkers treats like a stale marker.
    return stream.status() == QDataStream::Ok ? time : QDateTime();
}

void UT_MultipleInstancesUtil::LogMyInstance() {
    if (m_folder.empty()) return;  // no temporary folder: this run goes without a marker
    // Checked at every refresh, so a folder deleted during the run comes back; a failure is simply
    // left to the next timer tick.
    if (PL_FileSpec(m_folder).CreateDirectories() != 0) return;
    (void)WriteMarker(GetMarkerPath(), Now());
}

bool UT_MultipleInstancesUtil::IsAnotherInstanceAlive() { return ScanMarkers(m_folder, m_instanceId, Now()); }

bool UT_MultipleInstancesUtil::AskWhetherAnotherInstanceIsAlive() {
    if (UT_MultipleInstancesUtil* util = FindInstance()) return util->IsAnotherInstanceAlive();
    // This test must come before Instance(), which would write a new marker. The empty id excludes
    // no marker, as ours went with the instance.
    if (runHasEnded()) return ScanMarkers(UT_GetProgramTempFolder(), {}, QDateTime::currentDateTime());
    return Instance()->IsAnotherInstanceAlive();
}

bool UT_MultipleInstancesUtil::ScanMarkers(const UT_String& folder, const UT_String& ownId, const QDateTime& now) {
    if (folder.empty()) return false;
    // Collected first, so that the deletions below do not change the folder under the iterator.
    std::vector<PL_FileSpec> markers;
    for (auto it = PL_DirectoryIterator::Begin(PL_FileSpec(folder)); it != PL_DirectoryIterator::End(); ++it)
        if (endsWith(it->GetString(), kMarkerExtension)) markers.push_back(*it);

    for (const PL_FileSpec& marker : markers) {
        const UT_String name = marker.GetFileName(true);
        // The id is the file name up to its first dot; a braced UUID contains none.
        if (!ownId.empty() && name.substr(0, name.find(u'.')) == ownId) continue;
        const QDateTime time = ReadMarker(marker.GetString());
        // A marker of 12:00:00 is alive up to and including 12:10:00 and stale at 12:10:01. A time
        // in the future, as after the clock is set back, counts as alive.
        if (time.isValid() && time.addSecs(kStaleAfterSeconds) >= now) return true;
        (void)marker.Delete();  // stale or unreadable
    }
    return false;
}

void UT_MultipleInstancesUtil::OnAppClosing() {
    // An instance that is not the global one must neither end the run nor remove another.
    if (instancesUtilSlot() != this) return;
    runHasEnded() = true;
    // Deletes this very object, so no member may be used after it.
    InstallInstance(nullptr);
}

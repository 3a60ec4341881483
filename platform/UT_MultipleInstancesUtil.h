#pragma once
#include "platform/UT_String.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>
#include <memory>

// Tells whether another instance of the program shares the temporary folder. Each run keeps
// a marker "<temporary folder><instance id>.ins" holding the local time of its last sign of
// life, rewritten every five minutes; a marker refreshed within the last 600 seconds is
// alive, an older one is stale and is deleted when seen. One global instance, made on first
// use; GUI thread only.
class UT_MultipleInstancesUtil : public QObject {
    Q_OBJECT
public:
    static constexpr int kRefreshIntervalMs = 300000;
    static constexpr qint64 kStaleAfterSeconds = 600;
    using Clock = std::function<QDateTime()>;

    // Writes the marker at once into folder (which ends in "/"); clock gives "now" (the
    // local time when empty). The refresh timer runs when an application object exists.
    explicit UT_MultipleInstancesUtil(const UT_String& folder, Clock clock = {});
    ~UT_MultipleInstancesUtil() override;  // deletes the marker

    // The global instance, in the program's temporary folder (configuration string 1); when
    // an application object exists, its destroyed() signal runs OnAppClosing.
    [[nodiscard]] static UT_MultipleInstancesUtil* Instance();
    [[nodiscard]] static UT_MultipleInstancesUtil* FindInstance() noexcept;
    // Replaces the global instance (null removes it); the old one is deleted.
    static void InstallInstance(std::unique_ptr<UT_MultipleInstancesUtil> util);

    // Visits the other markers in listing order: true at the first live one; stale ones met
    // before it are deleted. The own marker never counts.
    [[nodiscard]] bool IsAnotherInstanceAlive();
    // The question of the packing service and the disk cache: asked of the global instance
    // (made on first use); once the run has ended (OnAppClosing), the markers are read
    // without writing one of ours again.
    [[nodiscard]] static bool AskWhetherAnotherInstanceIsAlive();

    [[nodiscard]] const UT_String& GetInstanceId() const noexcept { return m_instanceId; }
    [[nodiscard]] UT_String GetMarkerPath() const;
    // Writes a marker holding time: to a temporary name first, then renamed over path, so a
    // reader never meets a half-written marker. False when it cannot be written.
    [[nodiscard]] static bool WriteMarker(const UT_String& path, const QDateTime& time);
    // The time in a marker; invalid when it cannot be read.
    [[nodiscard]] static QDateTime ReadMarker(const UT_String& path);

public slots:
    void LogMyInstance();  // rewrites this run's marker
    void OnAppClosing();   // deletes the global instance (and so its marker)

private:
    [[nodiscard]] QDateTime Now() const;
    // Visits the markers of folder other than ownId's, deleting the stale ones met.
    [[nodiscard]] static bool ScanMarkers(const UT_String& folder, const UT_String& ownId, const QDateTime& now);

    UT_String m_folder;
    Clock m_clock;
    UT_String m_instanceId;
    QTimer m_refreshTimer;
};

/*
 * Keeps the owned players in a map by buffer and moves them out of it under the mutex, so that
 * each is deleted by the one call that took it. A play call creates, registers and starts a
 * player; a stop call takes it out and deletes it. A player whose sound ends goes from the map to
 * the ended list instead, and the next reap, play or stop call deletes it. Deleting waits for the
 * player's worker, which may itself be waiting for the mutex, so it happens with the mutex
 * released.
 */
#include "sound/MMX_SoundPlayerRegistry.h"

#include "sound/MMX_SoundBufferDataIterator.h"
#include "sound/MMX_SoundPlayer.h"

#include "platform/PL_Mutex.h"
#include "scene/MMX_SoundBuffer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

struct PlayerRegistry {
    std::map<const MMX_SoundBuffer*, MMX_SoundPlayer*> players;  // owned
    std::vector<MMX_SoundPlayer*> ended;                          // owned, waiting to be deleted
};

PlayerRegistry& registry() {
    static PlayerRegistry* players = new PlayerRegistry();  // lives until exit, as the players may
    return *players;
}

class RegistryLock {
public:
    RegistryLock() : m_mutex(PL_GetSoundPlayerMutex()) { m_mutex.Lock(); }
    ~RegistryLock() { m_mutex.Unlock(); }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

private:
    PL_Mutex& m_mutex;
};

// The registry mutex must not be held here.
void deletePlayers(std::vector<MMX_SoundPlayer*>& players) {
    for (MMX_SoundPlayer* player : players) delete player;
    players.clear();
}

// The swap empties the shared list under the mutex, so two callers cannot get the same player.
std::vector<MMX_SoundPlayer*> takeEnded() {
    const RegistryLock lock;
    std::vector<MMX_SoundPlayer*> ended;
    ended.swap(registry().ended);
    return ended;
}

void playBuffer(const MMX_SoundBuffer& buffer, float startSeconds,
                const std::function<std::unique_ptr<MMX_SoundDataIteratorInterface>()>& makeSource) {
    // Comes before the lock, as it takes the mutex itself and joins workers that may need it.
    MMX_ReapSoundPlayers();
    const RegistryLock lock;
    PlayerRegistry& players = registry();
    if (players.players.count(&buffer) != 0) return;
    try {
        // The source is made only for a buffer without a player, and inside the try, so that a
        // failure to read ends here.
        std::unique_ptr<MMX_SoundPlayer> player = MMX_CreateSoundPlayer(makeSource());
        MMX_SoundPlayer* made = player.get();
        // Registered before Play, so that the worker finds its entry when it hands the player
        // back.
        players.players.emplace(&buffer, player.release());
        if (!made->IsPlaying() && !made->IsLoopScrubbing()) {
            made->SetStartTime(startSeconds);
            made->Play();
        }
    } catch (const std::exception&) {
        // a sound that cannot be read plays nothing
    } catch (std::int32_t) {
        // no sound output: the engine has told the user
    }
}

}  // namespace

void MMX_PlaySoundBuffer(const MMX_SoundBuffer& buffer, float startSeconds) {
    playBuffer(buffer, startSeconds, [&buffer] { return std::make_unique<MMX_SoundBufferDataIterator>(buffer, -1); });
}

void MMX_PlaySoundBufferRange(const MMX_SoundBuffer& buffer, std::int32_t frameCount, std::int32_t framesPerSecond,
                              float startSeconds) {
    playBuffer(buffer, startSeconds, [&buffer, frameCount, framesPerSecond] {
        MMX_SoundBufferSettings settings = buffer.GetSettings();
        // Changes the local copy only: start frame 5 and a count of 10 give stop frame 15.
        if (frameCount != -1) settings.stopFrame = settings.startFrame + frameCount;
        return std::make_unique<MMX_SoundBufferDataIterator>(buffer.GetSound(), settings, framesPerSecond);
    });
}

// The pointer is only compared, never followed. Once the entry is erased, a worker that ends
// meanwhile no longer finds its player and leaves the deletion to this call.
void MMX_StopSoundBuffer(const MMX_SoundBuffer* buffer) {
    std::vector<MMX_SoundPlayer*> stopped = takeEnded();
    {
        const RegistryLock lock;
        PlayerRegistry& players = registry();
        const auto found = players.players.find(buffer);
        if (found != players.players.end()) {
            stopped.push_back(found->second);
            players.players.erase(found);
        }
    }
    deletePlayers(stopped);
}

bool MMX_IsSoundBufferPlaying(const MMX_SoundBuffer* buffer) {
    const RegistryLock lock;
    const PlayerRegistry& players = registry();
    const auto found = players.players.find(buffer);
    return found != players.players.end() && found->second->IsPlayingUnlessLooping();
}

float MMX_GetSoundBufferPlayPosition(const MMX_SoundBuffer* buffer) {
    const RegistryLock lock;
    const PlayerRegistry& players = registry();
    const auto found = players.players.find(buffer);
    return found == players.players.end() ? -1.0f : found->second->GetPlayPosition();
}

void MMX_StopAllSoundBuffers() {
    std::vector<MMX_SoundPlayer*> stopped = takeEnded();
    {
        const RegistryLock lock;
        PlayerRegistry& players = registry();
        for (const auto& [buffer, player] : players.players) stopped.push_back(player);
        players.players.clear();
    }
    deletePlayers(stopped);
}

// The worker knows its player but not the buffer, hence the search by value.
void MMX_RemoveSoundPlayer(MMX_SoundPlayer* player) {
    {
        const RegistryLock lock;
        PlayerRegistry& players = registry();
        auto found = players.players.begin();
        while (found != players.players.end() && found->second != player) ++found;
        if (found == players.players.end()) return;
        players.players.erase(found);
        // Not deleted here: the destructor would join the very thread that is making this call.
        players.ended.push_back(player);
    }
    // Queued to the application's thread. Without an application the player waits in the list for
    // the next call that empties it.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, &MMX_ReapSoundPlayers, Qt::QueuedConnection);
}

void MMX_ReapSoundPlayers() {
    std::vector<MMX_SoundPlayer*> ended = takeEnded();
    deletePlayers(ended);
}

// Players waiting in the ended list are not counted.
std::size_t MMX_GetSoundPlayerCount() {
    const RegistryLock lock;
    return registry().players.size();
}

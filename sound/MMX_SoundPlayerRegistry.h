#pragma once
#include <cstddef>
#include <cstdint>

class MMX_SoundBuffer;
class MMX_SoundPlayer;

// The players of single sound buffers, as the dope sheet plays them: one per buffer (the
// buffer's address is the key only), made and started by the play calls, deleted when stopped
// or when their sound has been heard to the end. Every operation takes the process's
// sound-player mutex (PL_GetSoundPlayerMutex) first and deletes players only after releasing
// it. Call from the GUI thread; only MMX_RemoveSoundPlayer comes from the players' workers.

// Plays the whole window of the buffer, looped, from start seconds, unless it plays already
// (it then neither restarts nor seeks). Nothing plays when the output cannot be opened or the
// sound cannot be read.
void MMX_PlaySoundBuffer(const MMX_SoundBuffer& buffer, float startSeconds);
// As above over frameCount frames of the buffer from its start frame (-1: its own span) at
// framesPerSecond.
void MMX_PlaySoundBufferRange(const MMX_SoundBuffer& buffer, std::int32_t frameCount, std::int32_t framesPerSecond,
                              float startSeconds);
void MMX_StopSoundBuffer(const MMX_SoundBuffer* buffer);
[[nodiscard]] bool MMX_IsSoundBufferPlaying(const MMX_SoundBuffer* buffer);
// Seconds into the buffer's sound; -1.0 when it has no player.
[[nodiscard]] float MMX_GetSoundBufferPlayPosition(const MMX_SoundBuffer* buffer);
// Stops and deletes every registered player.
void MMX_StopAllSoundBuffers();
// A worker whose sound ended hands its player back: unregistered here, exactly once, and
// deleted later by the GUI thread (or the next registry call); nothing for a player that is not
// registered.
void MMX_RemoveSoundPlayer(MMX_SoundPlayer* player);
// Deletes the players whose sound ended (GUI thread).
void MMX_ReapSoundPlayers();
[[nodiscard]] std::size_t MMX_GetSoundPlayerCount();

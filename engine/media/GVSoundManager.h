#pragma once

#include "engine/media/GVISoundBackend.h"
#include "engine/media/GVSoundEntry.h"

#include <map>
#include <memory>
#include <set>
#include <string>

// Loads sound samples and music tracks under names and plays them by name at
// the sound or the music volume. Callers never see sample ids or channels. When
// the backend cannot start (or there is none), the manager is silent: every
// operation then succeeds without doing anything, so the game runs on.
class GVSoundManager
{
public:
    // Owns the backend; without one the manager can only be silent.
    explicit GVSoundManager(std::unique_ptr<GVISoundBackend> backend = nullptr);
    ~GVSoundManager();
    GVSoundManager(const GVSoundManager&) = delete;
    GVSoundManager& operator=(const GVSoundManager&) = delete;

    // Starts the backend; logs an error and stays silent when it cannot. Always 1.
    int Init();

    // 1 on success and whenever the manager is silent; 0 (with an error line) for a
    // name already loaded or a file that does not load. A sample plays whole
    // from memory (several at once); a music track is streamed from its file
    // while it plays.
    int LoadMusic(const char* file, const std::string& name);
    int LoadSample(const char* file, const std::string& name);

    // Plays a track looped after stopping the track that plays. 1 on success and
    // whenever silent; 0 for an unknown name (a warning line) or a failed play.
    int PlayMusic(const std::string& name);
    // Plays a sample once, also while it still plays elsewhere. Results as PlayMusic.
    int PlaySample(const std::string& name);

    // Both clamp to 0..100; the music volume applies at once to the playing track.
    void SetMusicVolume(int volume);
    void SetSoundVolume(int volume);
    int GetMusicVolume() const { return m_MusicVolume; }
    int GetSoundVolume() const { return m_SoundVolume; }

    // Pause or resume all output (deactivation and activation of the application).
    void Pause();
    void Resume();

    int IsInitialised() const { return m_Initialised; }

private:
    int Load(std::map<std::string, GVSoundEntry>& entries, const char* file, const std::string& name,
             int loop, bool stream, const char* duplicateFormat, const char* failFormat);
    // The entry of the name, or null; the first time a name is not found, a
    // warning line.
    GVSoundEntry* Find(std::map<std::string, GVSoundEntry>& entries, std::set<std::string>& warned,
                       const std::string& name, const char* unknownFormat);
    // Plays the entry with its loop flag at the volume; 0 when the backend fails.
    int Play(GVSoundEntry& entry, int volume);
    // The first track in key order whose channel is playing; null when none.
    GVSoundEntry* PlayingMusic();

    std::map<std::string, GVSoundEntry> m_Samples;
    std::map<std::string, GVSoundEntry> m_Music;
    // Names already warned about: a sample that did not load is played at every
    // click, and its warning would fill the log.
    std::set<std::string> m_UnknownSamples;
    std::set<std::string> m_UnknownMusic;
    int m_MusicVolume = 100;
    int m_SoundVolume = 100;
    int m_Initialised = 0;
    std::unique_ptr<GVISoundBackend> m_Backend;
};

// The program's sound manager: the one in GVServices().SoundManager, or, until one
// is installed, a silent manager of its own, so callers never test for null.
GVSoundManager* GetSoundManager();

/*
 * Maps names to backend sample ids and plays them, with samples and music in separate maps that
 * share the same load, lookup and play steps. Init has to succeed first: until then loads and
 * plays return 1 without reaching the backend. Playing looks the name up, starts its sample id and
 * remembers the channel in the entry, which is how a later call finds the running track to stop it
 * or change its volume.
 */
#include "engine/media/GVSoundManager.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"

#include <algorithm>

GVSoundManager::GVSoundManager(std::unique_ptr<GVISoundBackend> backend) : m_Backend(std::move(backend)) {}

GVSoundManager::~GVSoundManager()
{
    if (m_Initialised)
    {
        m_Samples.clear();
        m_Backend->SampleUnloadAll();
    }
    if (m_Backend)
        m_Backend->Free();
    m_Initialised = 0;
}

int GVSoundManager::Init()
{
    if (!m_Backend || m_Backend->Init() < 0)
    {
        if (m_Backend)
            m_Backend->Free();
        GetLog()->Error("Can't init sound engine.");
        m_Initialised = 0;
        return 1;
    }
    m_Initialised = 1;
    m_Samples.clear();
    m_MusicVolume = 100;
    m_SoundVolume = 100;
    return 1;
}

int GVSoundManager::Load(std::map<std::string, GVSoundEntry>& entries, const char* file, const std::string& name,
                         int loop, bool stream, const char* duplicateFormat, const char* failFormat)
{
    if (!m_Initialised)
        return 1;
    // Tested before the backend loads anything, so a duplicate name keeps its first entry and no
    // second id is created that nothing would refer to.
    if (entries.count(name) != 0)
    {
        GetLog()->Error(duplicateFormat, name.c_str());
        return 0;
    }
    // The path goes to the backend whole: no fixed buffer to overrun.
    const char* path = file ? file : "";
    const int id = stream ? m_Backend->StreamLoadFile(path) : m_Backend->SampleLoadFile(path);
    if (id < 0)
    {
        GetLog()->Error(failFormat, path);
        return 0;
    }
    entries[name] = GVSoundEntry{id, loop, -1};
    return 1;
}

int GVSoundManager::LoadMusic(const char* file, const std::string& name)
{
    return Load(m_Music, file, name, 1, true, "Music with this name %s already exists.", "Can't load music %s");
}

int GVSoundManager::LoadSample(const char* file, const std::string& name)
{
    return Load(m_Samples, file, name, 0, false, "Sample with this name %s already exists.", "Can't load sample %s");
}

GVSoundEntry* GVSoundManager::PlayingMusic()
{
    // An entry keeps its channel number after its track has ended, so the backend is asked whether
    // that channel still plays.
    for (auto& [name, entry] : m_Music)
        if (entry.Channel >= 0 && m_Backend->ChannelStatus(entry.Channel) == 1)
            return &entry;
    return nullptr;
}

GVSoundEntry* GVSoundManager::Find(std::map<std::string, GVSoundEntry>& entries, std::set<std::string>& warned,
                                   const std::string& name, const char* unknownFormat)
{
    const auto found = entries.find(name);
    if (found != entries.end())
        return &found->second;
    // The insert succeeds just once per name, which limits the log to one warning for it. Music
    // and samples pass different sets, so a name unknown to both is warned about once in each.
    if (warned.insert(name).second)
        GetLog()->Warning(unknownFormat, name.c_str());
    return nullptr;
}

int GVSoundManager::Play(GVSoundEntry& entry, int volume)
{
    const int channel = m_Backend->SamplePlay(entry.SampleId, entry.Loop);
    // A failed play leaves the entry's previous channel number in place.
    if (channel < 0)
        return 0;
    entry.Channel = channel;
    m_Backend->ChannelSetVolume(channel, volume);
    return 1;
}

int GVSoundManager::PlayMusic(const std::string& name)
{
    if (!m_Initialised)
        return 1;
    // Looked up before the running track is stopped, so an unknown name leaves the current music
    // playing.
    GVSoundEntry* entry = Find(m_Music, m_UnknownMusic, name, "Can't play music %s, it does not exists.");
    if (!entry)
        return 0;
    if (GVSoundEntry* playing = PlayingMusic())
    {
        m_Backend->ChannelStop(playing->Channel);
        playing->Channel = -1;
    }
    return Play(*entry, m_MusicVolume);
}

int GVSoundManager::PlaySample(const std::string& name)
{
    if (!m_Initialised)
        return 1;
    GVSoundEntry* entry = Find(m_Samples, m_UnknownSamples, name, "Can't play sample %s, it does not exists.");
    // A sample that still plays is not stopped: it plays again on another channel.
    return entry ? Play(*entry, m_SoundVolume) : 0;
}

void GVSoundManager::SetMusicVolume(int volume)
{
    // Stored even while silent; 150 becomes 100 and -5 becomes 0. A later successful Init puts it
    // back to 100.
    m_MusicVolume = std::clamp(volume, 0, 100);
    if (!m_Initialised)
        return;
    if (GVSoundEntry* playing = PlayingMusic())
        m_Backend->ChannelSetVolume(playing->Channel, m_MusicVolume);
}

// Applies to samples started from now on; those already playing keep their volume.
void GVSoundManager::SetSoundVolume(int volume) { m_SoundVolume = std::clamp(volume, 0, 100); }

void GVSoundManager::Pause()
{
    if (m_Initialised)
        m_Backend->Pause(1);
}

void GVSoundManager::Resume()
{
    if (m_Initialised)
        m_Backend->Pause(0);
}

GVSoundManager* GetSoundManager()
{
    // Looked up at each call, so a manager installed later takes over from the silent one.
    if (GVSoundManager* installed = GVServices().SoundManager)
        return installed;
    static GVSoundManager silent;
    return &silent;
}

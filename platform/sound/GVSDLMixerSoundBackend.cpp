#include "platform/sound/GVSDLMixerSoundBackend.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/serialize/GVHostPath.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace
{
constexpr int kMusicChannel = 0;
// Spare channels so that a sample started again while it still plays (a quick
// run of pops) finds a free channel.
constexpr int kMinimumChannels = 16;
constexpr int kSpareChannels = 8;

// A sample is held whole in memory, its file until its first play and then
// its decoded sound: its file may hold at most 16 MiB (the game's own are a
// few kilobytes) and its sound may last at most a minute, some 10 MB decoded.
constexpr std::streamoff kSampleFileMost = std::streamoff{16} << 20;
constexpr double kSampleSecondsMost = 60.0;

int ToMixerVolume(int volume) { return std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100; }
}

void GVSDLMixerSoundBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

void GVSDLMixerSoundBackend::MusicDeleter::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }

GVSDLMixerSoundBackend::GVSDLMixerSoundBackend() = default;

GVSDLMixerSoundBackend::~GVSDLMixerSoundBackend() { Free(); }

int GVSDLMixerSoundBackend::Init()
{
    if (m_AudioOpen)
        return 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return -1;
    m_AudioSubsystem = true;
    // WAV needs no decoder library; Ogg and MP3 do. A missing decoder only makes
    // those files fail to load.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
    {
        Free();
        return -1;
    }
    m_AudioOpen = true;
    AllocateChannels();
    return 0;
}

void GVSDLMixerSoundBackend::Free()
{
    if (m_AudioOpen)
    {
        SampleUnloadAll();
        Mix_CloseAudio();
        m_AudioOpen = false;
        m_Channels = 0;
    }
    if (m_AudioSubsystem)
    {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_AudioSubsystem = false;
    }
}

void GVSDLMixerSoundBackend::Pause(int pause)
{
    if (!m_AudioOpen)
        return;
    // Pausing every channel leaves the music stream playing.
    if (pause)
    {
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
    else
    {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

int GVSDLMixerSoundBackend::Add(Sound sound)
{
    m_Sounds.push_back(std::move(sound));
    AllocateChannels();
    return static_cast<int>(m_Sounds.size()) - 1;
}

int GVSDLMixerSoundBackend::SampleLoadFile(const char* path)
{
    if (!m_AudioOpen || !path)
        return -1;
    std::ifstream file(SERIALIZE::ToHostPath(path), std::ios::binary | std::ios::ate);
    if (!file)
        return -1;
    // No more is read than the size the file had when it was opened, and
    // nothing of a file longer than a sample may be.
    const std::streamoff length = file.tellg();
    if (length > kSampleFileMost)
    {
        GetLog()->Warning("Sample %s is %lld bytes long, more than the %lld a sample may have; it is not read.", path,
                          static_cast<long long>(length), static_cast<long long>(kSampleFileMost));
        return -1;
    }
    if (length <= 0 || !file.seekg(0))
        return -1;
    Sound sound;
    sound.Bytes.resize(static_cast<size_t>(length));
    if (!file.read(reinterpret_cast<char*>(sound.Bytes.data()), length))
        return -1;
    // Opened as a stream, the bytes are read no further than their headers: a
    // file that is no sound fails here, as a whole decode would, at a fraction
    // of its cost; the headers also tell how long the sound would be decoded.
    const MusicPtr music(Mix_LoadMUS_RW(SDL_RWFromConstMem(sound.Bytes.data(), static_cast<int>(length)), 1));
    if (!music)
        return -1;
    const double seconds = Mix_MusicDuration(music.get());
    if (seconds > kSampleSecondsMost)
    {
        GetLog()->Warning("Sample %s lasts %.0f s, longer than the %.0f s a sample may; it is not loaded.", path,
                          seconds, kSampleSecondsMost);
        return -1;
    }
    return Add(std::move(sound));
}

Mix_Chunk* GVSDLMixerSoundBackend::Decoded(Sound& sound)
{
    if (!sound.Chunk && !sound.Bytes.empty())
    {
        sound.Chunk.reset(
            Mix_LoadWAV_RW(SDL_RWFromConstMem(sound.Bytes.data(), static_cast<int>(sound.Bytes.size())), 1));
        // Decoded once, or tried once: the bytes are not needed again.
        sound.Bytes.clear();
        sound.Bytes.shrink_to_fit();
    }
    return sound.Chunk.get();
}

int GVSDLMixerSoundBackend::StreamLoadFile(const char* path)
{
    if (!m_AudioOpen || !path)
        return -1;
    // Reads the headers only; the rest is decoded on the audio thread as it plays.
    MusicPtr music(Mix_LoadMUS(SERIALIZE::ToHostPath(path).c_str()));
    if (!music)
        return -1;
    Sound sound;
    sound.Music = std::move(music);
    return Add(std::move(sound));
}

void GVSDLMixerSoundBackend::SampleUnloadAll()
{
    // Nothing may be freed while a channel or the stream still plays it.
    if (m_AudioOpen)
    {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    m_Sounds.clear();
}

int GVSDLMixerSoundBackend::SamplePlay(int sampleId, int loop)
{
    if (!m_AudioOpen || sampleId < 0 || sampleId >= static_cast<int>(m_Sounds.size()))
        return -1;
    Sound& sound = m_Sounds[static_cast<size_t>(sampleId)];
    if (sound.Music)
    {
        Mix_HaltChannel(kMusicChannel);
        return Mix_PlayMusic(sound.Music.get(), loop ? -1 : 0) == 0 ? kMusicChannel : -1;
    }
    Mix_Chunk* chunk = Decoded(sound);
    if (!chunk)
        return -1;
    if (loop)
    {
        Mix_HaltMusic();
        return Mix_PlayChannel(kMusicChannel, chunk, -1);
    }
    return Mix_PlayChannel(-1, chunk, 0);
}

bool GVSDLMixerSoundBackend::IsChannel(int channel) const
{
    return m_AudioOpen && channel >= 0 && channel < m_Channels;
}

int GVSDLMixerSoundBackend::ChannelStatus(int channel)
{
    if (!IsChannel(channel))
        return 0;
    if (channel == kMusicChannel && Mix_PlayingMusic())
        return 1;
    return Mix_Playing(channel) ? 1 : 0;
}

void GVSDLMixerSoundBackend::ChannelStop(int channel)
{
    if (!IsChannel(channel))
        return;
    if (channel == kMusicChannel)
        Mix_HaltMusic();
    Mix_HaltChannel(channel);
}

void GVSDLMixerSoundBackend::ChannelSetVolume(int channel, int volume)
{
    if (!IsChannel(channel))
        return;
    // The stream's volume is the mixer's music volume, kept across tracks.
    if (channel == kMusicChannel)
        Mix_VolumeMusic(ToMixerVolume(volume));
    Mix_Volume(channel, ToMixerVolume(volume));
}

int GVSDLMixerSoundBackend::GetChannelCount() const { return m_Channels; }

void GVSDLMixerSoundBackend::AllocateChannels()
{
    // The music channel, one for every sample and some spare; never fewer than
    // before, so no playing channel is cut off.
    const int wanted = std::max(kMinimumChannels, 1 + static_cast<int>(m_Sounds.size()) + kSpareChannels);
    if (wanted > m_Channels)
        m_Channels = Mix_AllocateChannels(wanted);
    Mix_ReserveChannels(1);
}

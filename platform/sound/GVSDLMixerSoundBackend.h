#pragma once

#include "engine/media/GVISoundBackend.h"

#include <memory>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

// The sound manager's backend on SDL2_mixer (Ogg, WAV, MP3). A sample's file is
// read and checked at load and decoded whole into a chunk at its first play (a
// start that loads every sample would otherwise decode them all before the
// menu shows; a play touches no file); a stream is the mixer's one music stream, decoded from its file
// while it plays. Channel 0 is the music channel, reserved: it carries
// the stream that plays or a looped chunk, one at a time, and its status,
// volume and stop apply to whichever it carries. Single plays of chunks take
// the first free one of the other channels. Enough channels are allocated for
// every loaded sample to play at once besides the music.
class GVSDLMixerSoundBackend final : public GVISoundBackend
{
public:
    GVSDLMixerSoundBackend();
    ~GVSDLMixerSoundBackend() override;
    GVSDLMixerSoundBackend(const GVSDLMixerSoundBackend&) = delete;
    GVSDLMixerSoundBackend& operator=(const GVSDLMixerSoundBackend&) = delete;

    int Init() override;
    void Free() override;
    void Pause(int pause) override;
    int SampleLoadFile(const char* path) override;
    int StreamLoadFile(const char* path) override;
    void SampleUnloadAll() override;
    int SamplePlay(int sampleId, int loop) override;
    int ChannelStatus(int channel) override;
    void ChannelStop(int channel) override;
    void ChannelSetVolume(int channel, int volume) override;

    // The number of mixing channels allocated (0 before Init).
    int GetChannelCount() const;

private:
    struct ChunkDeleter
    {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    struct MusicDeleter
    {
        void operator()(_Mix_Music* music) const;
    };
    using MusicPtr = std::unique_ptr<_Mix_Music, MusicDeleter>;

    // A loaded id: a sample (its file's bytes until its first play, then its
    // chunk) or a stream.
    struct Sound
    {
        std::vector<unsigned char> Bytes;
        ChunkPtr Chunk;
        MusicPtr Music;
    };

    int Add(Sound sound);
    // The sample's chunk, decoded on the first call; null when it does not decode.
    Mix_Chunk* Decoded(Sound& sound);
    void AllocateChannels();
    bool IsChannel(int channel) const;

    std::vector<Sound> m_Sounds;
    bool m_AudioSubsystem = false;
    bool m_AudioOpen = false;
    int m_Channels = 0;
};

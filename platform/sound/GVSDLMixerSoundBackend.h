#pragma once

#include "engine/media/GVISoundBackend.h"

#include <memory>
#include <vector>

struct Mix_Chunk;

// The sound manager's backend on SDL2_mixer. Every sample (music included) is a
// chunk decoded whole at load (Ogg, WAV, MP3). Looped plays (the music) get
// channel 0, which is reserved for them; single plays take the first free one of
// the others. Enough channels are allocated for every loaded sample to play at
// once besides the music.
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

    void AllocateChannels();
    bool IsChannel(int channel) const;

    std::vector<ChunkPtr> m_Chunks;
    bool m_AudioSubsystem = false;
    bool m_AudioOpen = false;
    int m_Channels = 0;
};

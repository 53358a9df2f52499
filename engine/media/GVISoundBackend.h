#pragma once

// The sound library as the sound manager sees it: a handful of C-style calls on
// integer sample ids and channels. The manager is the only caller. The SDL2_mixer
// implementation lives in platform/sound; tests use a recording one.
class GVISoundBackend
{
public:
    virtual ~GVISoundBackend() = default;

    // Starts the output. Negative on failure.
    virtual int Init() = 0;
    // Releases everything the backend holds and stops the output. Harmless when
    // the output never started and when called again.
    virtual void Free() = 0;
    // 1 pauses every channel, 0 resumes them.
    virtual void Pause(int pause) = 0;
    // A sound played whole from memory, any number of times at once. The file is
    // checked now (a missing file or one that is no sound fails) and decoded
    // whole no later than its first play. The path is in the program's Windows
    // style. A sample id >= 0, or negative on failure.
    virtual int SampleLoadFile(const char* path) = 0;
    // Opens a file that is decoded bit by bit while it plays (music: a long
    // track decoded whole would hold up the start). The id comes from the same
    // range as SampleLoadFile's and plays, stops and unloads like theirs; the
    // file is read until the id is unloaded. Negative on failure.
    virtual int StreamLoadFile(const char* path) = 0;
    // Stops every channel and releases every loaded sample and stream.
    virtual void SampleUnloadAll() = 0;
    // Plays a sample once (loop 0) or repeated without end (loop 1). The channel
    // it plays on (>= 0), or negative on failure.
    virtual int SamplePlay(int sampleId, int loop) = 0;
    // 1 while the channel is playing (a paused channel counts as playing).
    virtual int ChannelStatus(int channel) = 0;
    virtual void ChannelStop(int channel) = 0;
    // Volume 0..100.
    virtual void ChannelSetVolume(int channel, int volume) = 0;
};

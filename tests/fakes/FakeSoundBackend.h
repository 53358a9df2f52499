#pragma once

#include "engine/media/GVISoundBackend.h"

#include <set>
#include <string>
#include <vector>

// A sound backend that plays nothing and remembers everything: the files loaded,
// each play with its channel and volume, stops and pauses. Every play gets a new
// channel that counts as playing until it is stopped or FinishChannel is called.
// Tests keep a plain pointer to it after handing it to the sound manager.
class FakeSoundBackend final : public GVISoundBackend
{
public:
    struct Play
    {
        std::string File;
        int Loop = 0;
        int Channel = -1;
        int Volume = -1; // the last volume set on the channel; -1 when none
        bool Streamed = false; // the id came from StreamLoadFile
    };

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

    // What a test sets up.
    int InitResult = 0;
    std::set<std::string> FailingFiles; // loads of these paths fail
    bool FailPlays = false;
    void FinishChannel(int channel) { m_Playing.erase(channel); }
    // When set, "UnloadAll" and "Free" are appended to it as they happen, so a
    // test can read them after the manager (which owns this fake) is gone.
    std::vector<std::string>* Journal = nullptr;

    // What a test reads.
    std::vector<std::string> Loaded; // file of each sample id, streams included
    std::vector<bool> Streamed;      // of each sample id: opened as a stream
    std::vector<Play> Plays;         // in order
    std::vector<int> Stopped;        // channels, in order
    std::vector<int> Pauses;         // 1 pause, 0 resume, in order
    int InitCalls = 0;
    int FreeCalls = 0;
    int UnloadAllCalls = 0;
    bool IsPlaying(int channel) const { return m_Playing.count(channel) != 0; }
    // The files of the plays, in order.
    std::vector<std::string> PlayedFiles() const;

private:
    int Load(const char* path, bool stream);

    std::set<int> m_Playing;
    int m_NextChannel = 0;
};

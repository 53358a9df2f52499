/*
 * Keeps a log of sound calls and a set of channels that count as playing. Loading yields an id
 * that indexes both Loaded and Streamed, and SamplePlay uses it to fill a Play entry. Channel
 * numbers are not reused, so each one identifies a single play.
 */
#include "tests/fakes/FakeSoundBackend.h"

int FakeSoundBackend::Init()
{
    ++InitCalls;
    return InitResult;
}

void FakeSoundBackend::Free()
{
    ++FreeCalls;
    if (Journal)
        Journal->push_back("Free");
    m_Playing.clear();
}

void FakeSoundBackend::Pause(int pause) { Pauses.push_back(pause); }

int FakeSoundBackend::Load(const char* path, bool stream)
{
    // A failed load takes no id: if the second of three files fails, the third gets id 1.
    if (FailingFiles.count(path) != 0)
        return -1;
    Loaded.push_back(path);
    Streamed.push_back(stream);
    return static_cast<int>(Loaded.size()) - 1;
}

int FakeSoundBackend::SampleLoadFile(const char* path) { return Load(path, false); }

int FakeSoundBackend::StreamLoadFile(const char* path) { return Load(path, true); }

void FakeSoundBackend::SampleUnloadAll()
{
    ++UnloadAllCalls;
    if (Journal)
        Journal->push_back("UnloadAll");
    // Playing channels end, but Loaded is kept for the test to read and later ids continue from
    // it.
    m_Playing.clear();
}

int FakeSoundBackend::SamplePlay(int sampleId, int loop)
{
    if (FailPlays || sampleId < 0 || sampleId >= static_cast<int>(Loaded.size()))
        return -1;
    const int channel = m_NextChannel++;
    m_Playing.insert(channel);
    Plays.push_back(Play{Loaded[sampleId], loop, channel, -1, Streamed[sampleId]});
    return channel;
}

int FakeSoundBackend::ChannelStatus(int channel) { return IsPlaying(channel) ? 1 : 0; }

void FakeSoundBackend::ChannelStop(int channel)
{
    Stopped.push_back(channel);
    m_Playing.erase(channel);
}

void FakeSoundBackend::ChannelSetVolume(int channel, int volume)
{
    // A finished channel's entry still takes the volume; an unknown channel is ignored.
    for (auto it = Plays.rbegin(); it != Plays.rend(); ++it)
        if (it->Channel == channel)
        {
            it->Volume = volume;
            return;
        }
}

std::vector<std::string> FakeSoundBackend::PlayedFiles() const
{
    std::vector<std::string> files;
    for (const Play& play : Plays)
        files.push_back(play.File);
    return files;
}

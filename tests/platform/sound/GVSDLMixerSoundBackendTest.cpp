#include "platform/sound/GVSDLMixerSoundBackend.h"

#include "engine/media/GVSoundManager.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/TempWorkingDirectory.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
constexpr int kRate = 22050;

std::vector<float> Tone(int samples, float amplitude = 0.5f)
{
    std::vector<float> wave(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        wave[static_cast<size_t>(i)] = amplitude * std::sin(static_cast<float>(i) * 440.0f * 6.2831853f / kRate);
    return wave;
}

void PutLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A mono 16-bit PCM WAV file.
std::string MakeWav(int samples)
{
    std::string data;
    for (float s : Tone(samples))
        PutLE(data, static_cast<uint16_t>(static_cast<int16_t>(s * 32767.0f)), 2);
    std::string out = "RIFF";
    PutLE(out, 36 + static_cast<uint32_t>(data.size()), 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, 1, 2); // PCM
    PutLE(out, 1, 2); // mono
    PutLE(out, kRate, 4);
    PutLE(out, kRate * 2, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    out += "data";
    PutLE(out, static_cast<uint32_t>(data.size()), 4);
    return out + data;
}

void AppendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// A mono Ogg Vorbis file encoded with libvorbis.
std::string MakeOgg(int samples, float amplitude = 0.5f)
{
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, 0.4f) != 0)
    {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    const std::vector<float> wave = Tone(samples, amplitude);
    float** buffer = vorbis_analysis_buffer(&dsp, samples);
    for (int i = 0; i < samples; ++i)
        buffer[0][i] = wave[static_cast<size_t>(i)];
    vorbis_analysis_wrote(&dsp, samples);
    vorbis_analysis_wrote(&dsp, 0);

    ogg_packet packet;
    bool ended = false;
    while (!ended && vorbis_analysis_blockout(&dsp, &block) == 1)
    {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
        {
            ogg_stream_packetin(&stream, &packet);
            while (!ended && ogg_stream_pageout(&stream, &page) != 0)
            {
                AppendPage(out, page);
                ended = ogg_page_eos(&page) != 0;
            }
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// What a player would hear: the mixer's finished buffers, read at its post-mix
// hook on the audio thread. Every mixer call that changes what plays holds the
// audio lock, so each buffer after such a call already reflects it.
class HeardOutput
{
public:
    HeardOutput() { Mix_SetPostMix(&HeardOutput::Hook, this); }
    ~HeardOutput() { Mix_SetPostMix(nullptr, nullptr); }
    HeardOutput(const HeardOutput&) = delete;
    HeardOutput& operator=(const HeardOutput&) = delete;

    struct Heard
    {
        int Buffers = 0;
        int Quietest = 0; // the peak of the quietest buffer
        int Loudest = 0;  // the peak of the loudest buffer
    };

    // The next `count` buffers (waiting at most 5 s for them).
    Heard Listen(int count)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Peaks.clear();
        }
        for (int waited = 0; waited < 5000; waited += 5)
        {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                if (static_cast<int>(m_Peaks.size()) >= count)
                    return Heard{count, *std::min_element(m_Peaks.begin(), m_Peaks.begin() + count),
                                 *std::max_element(m_Peaks.begin(), m_Peaks.begin() + count)};
            }
            SDL_Delay(5);
        }
        return Heard{};
    }

private:
    static void SDLCALL Hook(void* self, Uint8* stream, int length)
    {
        // The backend opens the device in the default format: signed 16-bit.
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        int peak = 0;
        for (int i = 0; i < length / 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        auto* heard = static_cast<HeardOutput*>(self);
        std::lock_guard<std::mutex> lock(heard->m_Mutex);
        heard->m_Peaks.push_back(peak);
    }

    std::mutex m_Mutex;
    std::vector<int> m_Peaks;
};

// Louder than the noise of a quiet encoder, far below a tone at half scale.
constexpr int kAudible = 1000;

class SDLMixerSoundBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.WriteFile("Data/Sounds/Click.wav", MakeWav(kRate / 2));
        dir.WriteFile("Data/Music/menu.ogg", MakeOgg(kRate * 2));
        dir.WriteFile("Data/Sounds/broken.wav", "RIFF not really a wave");
        // A tenth of a second, so that a few buffers cover a loop or its end.
        dir.WriteFile("Data/Music/short.ogg", MakeOgg(kRate / 10));
        dir.WriteFile("Data/Music/quiet.ogg", MakeOgg(kRate / 10, 0.1f));
        dir.WriteFile("Data/Music/broken.ogg", "OggS not really a stream");
        if (backend.Init() < 0)
            GTEST_SKIP() << "no audio device can be opened (SDL_AUDIODRIVER=" << (std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "") << ")";
    }

    TempWorkingDirectory dir;
    GVSDLMixerSoundBackend backend;
};
}

TEST_F(SDLMixerSoundBackendTest, LoadsAWavAndAnOggNamedWindowsStyle)
{
    // The exact case of "Click.wav" is not what the program asks for.
    const int wav = backend.SampleLoadFile("Data\\Sounds\\click.wav");
    const int ogg = backend.SampleLoadFile("Data\\Music\\menu.ogg");
    EXPECT_EQ(0, wav);
    EXPECT_EQ(1, ogg);
    EXPECT_LT(backend.SampleLoadFile("Data\\Sounds\\broken.wav"), 0);
    EXPECT_LT(backend.SampleLoadFile("Data\\Sounds\\missing.wav"), 0);
    // Every sample and the music can play at once.
    EXPECT_GE(backend.GetChannelCount(), 3);
}

// A sample is held whole in memory: a file longer than a sample may be is not
// read, a sound longer than it may last is not loaded, and the log says which.
TEST_F(SDLMixerSoundBackendTest, ASampleLargerOrLongerThanASampleMayBeIsRefusedAndNamed)
{
    // The log's folder is the working folder while it lives.
    LogCapture log;
    std::string huge = MakeWav(kRate);
    huge.resize((std::size_t{16} << 20) + 1, '\0');
    log.Directory().WriteFile("Data/Sounds/huge.wav", huge);
    log.Directory().WriteFile("Data/Sounds/minute.wav", MakeWav(kRate * 59));
    log.Directory().WriteFile("Data/Sounds/long.wav", MakeWav(kRate * 61));
    EXPECT_LT(backend.SampleLoadFile("Data\\Sounds\\huge.wav"), 0);
    EXPECT_GE(backend.SampleLoadFile("Data\\Sounds\\minute.wav"), 0);
    EXPECT_LT(backend.SampleLoadFile("Data\\Sounds\\long.wav"), 0);
    EXPECT_TRUE(log.Contains("Sample Data\\Sounds\\huge.wav is 16777217 bytes long, more than the 16777216 a sample "
                             "may have; it is not read."))
        << log.Page();
    EXPECT_TRUE(log.Contains("Sample Data\\Sounds\\long.wav lasts 61 s, longer than the 60 s a sample may; it is not "
                             "loaded."))
        << log.Page();
}

TEST_F(SDLMixerSoundBackendTest, PlaysSamplesBesideTheLoopedMusicAndStopsThem)
{
    const int wav = backend.SampleLoadFile("Data\\Sounds\\Click.wav");
    const int ogg = backend.SampleLoadFile("Data\\Music\\menu.ogg");
    ASSERT_GE(wav, 0);
    ASSERT_GE(ogg, 0);
    const int music = backend.SamplePlay(ogg, 1);
    const int first = backend.SamplePlay(wav, 0);
    const int second = backend.SamplePlay(wav, 0);
    ASSERT_GE(music, 0);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(music, first);
    EXPECT_NE(first, second);
    EXPECT_EQ(1, backend.ChannelStatus(music));
    EXPECT_EQ(1, backend.ChannelStatus(second));
    backend.ChannelSetVolume(music, 50);

    backend.Pause(1);
    EXPECT_EQ(1, backend.ChannelStatus(music)); // paused still counts as playing
    backend.Pause(0);

    backend.ChannelStop(music);
    EXPECT_EQ(0, backend.ChannelStatus(music));
    EXPECT_LT(backend.SamplePlay(7, 0), 0);
    EXPECT_EQ(0, backend.ChannelStatus(-1));
    EXPECT_EQ(0, backend.ChannelStatus(10000));

    backend.SampleUnloadAll();
    EXPECT_EQ(0, backend.ChannelStatus(second));
    EXPECT_LT(backend.SamplePlay(wav, 0), 0);
}

TEST_F(SDLMixerSoundBackendTest, FreeingTwiceIsHarmlessAndItCanStartAgain)
{
    ASSERT_GE(backend.SampleLoadFile("Data\\Sounds\\Click.wav"), 0);
    backend.Free();
    backend.Free();
    EXPECT_LT(backend.SamplePlay(0, 0), 0);
    EXPECT_GE(backend.Init(), 0);
    EXPECT_EQ(0, backend.SampleLoadFile("Data\\Sounds\\Click.wav"));
}

TEST(GVSDLMixerSoundBackend, TheSoundManagerPlaysByNameOnIt)
{
    TempWorkingDirectory dir;
    dir.WriteFile("Data/Sounds/click.wav", MakeWav(kRate / 4));
    dir.WriteFile("Data/Music/menu.ogg", MakeOgg(kRate));
    dir.WriteFile("Data/Music/game.ogg", MakeOgg(kRate));
    GVSoundManager manager(std::make_unique<GVSDLMixerSoundBackend>());
    manager.Init();
    if (!manager.IsInitialised())
        GTEST_SKIP() << "no audio device can be opened";
    EXPECT_EQ(1, manager.LoadSample("Data\\Sounds\\click.wav", "SND_BTNCLICK"));
    EXPECT_EQ(1, manager.LoadMusic("Data\\Music\\menu.ogg", "MUSIC_MENU"));
    EXPECT_EQ(1, manager.LoadMusic("Data\\Music\\game.ogg", "MUSIC_GAME"));
    EXPECT_EQ(1, manager.PlayMusic("MUSIC_MENU"));
    EXPECT_EQ(1, manager.PlayMusic("MUSIC_GAME"));
    EXPECT_EQ(1, manager.PlaySample("SND_BTNCLICK"));
    manager.SetMusicVolume(10);
    manager.Pause();
    manager.Resume();
}

TEST_F(SDLMixerSoundBackendTest, ASampleReadAtLoadIsHeardFromItsFirstPlayAndTwiceAtOnce)
{
    // Read at load: the file may go away before the sample first plays.
    const int wav = backend.SampleLoadFile("Data\\Sounds\\Click.wav");
    const int ogg = backend.SampleLoadFile("Data\\Music\\menu.ogg");
    ASSERT_GE(wav, 0);
    ASSERT_GE(ogg, 0);
    std::filesystem::remove(dir.Path() / "Data/Sounds/Click.wav");
    std::filesystem::remove(dir.Path() / "Data/Music/menu.ogg");
    HeardOutput output;
    for (int sample : {wav, ogg})
    {
        const int first = backend.SamplePlay(sample, 0);
        ASSERT_GE(first, 0) << sample;
        EXPECT_GT(output.Listen(1).Loudest, kAudible) << sample;
        // A second play goes beside the first, which plays on.
        const int second = backend.SamplePlay(sample, 0);
        ASSERT_GE(second, 0) << sample;
        EXPECT_NE(first, second);
        EXPECT_EQ(1, backend.ChannelStatus(first));
        EXPECT_EQ(1, backend.ChannelStatus(second));
        EXPECT_GT(output.Listen(1).Loudest, kAudible) << sample;
        backend.ChannelStop(first);
        backend.ChannelStop(second);
    }
}

TEST_F(SDLMixerSoundBackendTest, OpensStreamsNamedWindowsStyleAndRefusesBrokenOnes)
{
    EXPECT_EQ(0, backend.StreamLoadFile("Data\\music\\Short.ogg"));
    EXPECT_EQ(1, backend.SampleLoadFile("Data\\Sounds\\Click.wav"));
    EXPECT_EQ(2, backend.StreamLoadFile("Data\\Music\\menu.ogg"));
    EXPECT_LT(backend.StreamLoadFile("Data\\Music\\broken.ogg"), 0);
    EXPECT_LT(backend.StreamLoadFile("Data\\Music\\missing.ogg"), 0);
    EXPECT_LT(backend.StreamLoadFile(nullptr), 0);
}

TEST_F(SDLMixerSoundBackendTest, ALoopedStreamIsHeardPastItsEndAndASinglePlayFallsSilent)
{
    const int stream = backend.StreamLoadFile("Data\\Music\\short.ogg");
    ASSERT_GE(stream, 0);
    HeardOutput output;
    const struct
    {
        int loop;
        bool heardAtTheEnd;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases)
    {
        const int channel = backend.SamplePlay(stream, c.loop);
        ASSERT_GE(channel, 0) << c.loop;
        EXPECT_EQ(1, backend.ChannelStatus(channel));
        EXPECT_GT(output.Listen(2).Loudest, kAudible) << c.loop;
        // Twelve buffers of 1024 frames at 44.1 kHz: nearly three times the track.
        output.Listen(12);
        const HeardOutput::Heard end = output.Listen(3);
        ASSERT_EQ(3, end.Buffers);
        if (c.heardAtTheEnd)
            EXPECT_GT(end.Quietest, kAudible);
        else
            EXPECT_EQ(0, end.Loudest);
        EXPECT_EQ(c.heardAtTheEnd ? 1 : 0, backend.ChannelStatus(channel)) << c.loop;
        backend.ChannelStop(channel);
    }
}

TEST_F(SDLMixerSoundBackendTest, PauseSilencesTheStreamAndResumeBringsItBack)
{
    const int stream = backend.StreamLoadFile("Data\\Music\\short.ogg");
    ASSERT_GE(stream, 0);
    HeardOutput output;
    const int channel = backend.SamplePlay(stream, 1);
    ASSERT_GE(channel, 0);
    EXPECT_GT(output.Listen(3).Quietest, kAudible);
    backend.Pause(1);
    const HeardOutput::Heard paused = output.Listen(3);
    ASSERT_EQ(3, paused.Buffers);
    EXPECT_EQ(0, paused.Loudest);
    EXPECT_EQ(1, backend.ChannelStatus(channel)); // paused still counts as playing
    backend.Pause(0);
    EXPECT_GT(output.Listen(3).Quietest, kAudible);
}

TEST_F(SDLMixerSoundBackendTest, TheStreamPlaysAtItsChannelsVolumeUntilStopped)
{
    const int stream = backend.StreamLoadFile("Data\\Music\\short.ogg");
    ASSERT_GE(stream, 0);
    HeardOutput output;
    const int channel = backend.SamplePlay(stream, 1);
    ASSERT_GE(channel, 0);
    const int full = output.Listen(6).Loudest;
    backend.ChannelSetVolume(channel, 50);
    const int half = output.Listen(6).Loudest;
    EXPECT_GT(full, kAudible);
    EXPECT_NEAR(half, full / 2, full / 20);
    backend.ChannelSetVolume(channel, 0);
    EXPECT_EQ(0, output.Listen(3).Loudest);
    backend.ChannelSetVolume(channel, 100);
    EXPECT_NEAR(output.Listen(6).Loudest, full, full / 20);

    backend.ChannelStop(channel);
    EXPECT_EQ(0, backend.ChannelStatus(channel));
    EXPECT_EQ(0, output.Listen(3).Loudest);
}

TEST_F(SDLMixerSoundBackendTest, UnloadingEverythingSilencesTheStreamAndForgetsIt)
{
    const int stream = backend.StreamLoadFile("Data\\Music\\short.ogg");
    ASSERT_GE(stream, 0);
    HeardOutput output;
    const int channel = backend.SamplePlay(stream, 1);
    ASSERT_GE(channel, 0);
    backend.SampleUnloadAll();
    EXPECT_EQ(0, backend.ChannelStatus(channel));
    EXPECT_EQ(0, output.Listen(3).Loudest);
    EXPECT_LT(backend.SamplePlay(stream, 1), 0);
}

TEST(GVSDLMixerSoundBackend, TheManagersTrackSwitchLeavesOnlyTheNewTrackHeard)
{
    TempWorkingDirectory dir;
    dir.WriteFile("Data/Music/menu.ogg", MakeOgg(kRate / 10));
    dir.WriteFile("Data/Music/game.ogg", MakeOgg(kRate / 10, 0.1f));
    GVSoundManager manager(std::make_unique<GVSDLMixerSoundBackend>());
    manager.Init();
    if (!manager.IsInitialised())
        GTEST_SKIP() << "no audio device can be opened";
    ASSERT_EQ(1, manager.LoadMusic("Data\\Music\\menu.ogg", "MUSIC_MENU"));
    ASSERT_EQ(1, manager.LoadMusic("Data\\Music\\game.ogg", "MUSIC_GAME"));
    HeardOutput output;
    ASSERT_EQ(1, manager.PlayMusic("MUSIC_MENU"));
    const int menu = output.Listen(6).Loudest;
    ASSERT_EQ(1, manager.PlayMusic("MUSIC_GAME"));
    const HeardOutput::Heard game = output.Listen(6);
    // The game track is a fifth as loud: the menu track mixed in would show.
    EXPECT_GT(game.Quietest, kAudible / 2);
    EXPECT_NEAR(game.Loudest, menu / 5, menu / 20);
    // Deactivation silences it, activation brings it back, still looping.
    manager.Pause();
    EXPECT_EQ(0, output.Listen(3).Loudest);
    manager.Resume();
    EXPECT_NEAR(output.Listen(12).Quietest, menu / 5, menu / 10);
    manager.SetMusicVolume(0);
    EXPECT_EQ(0, output.Listen(3).Loudest);
}

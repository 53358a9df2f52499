// The two music loops, composed from chord progressions and a melody that walks
// over the chord tones, encoded as Ogg Vorbis. Each loop is a whole number of
// bars and the notes sounding past its end are folded back onto its start, so the
// loop point is seamless.

#include "tools/assets/AssetCanvas.h"
#include "tools/assets/AssetEncoders.h"
#include "tools/assets/AssetOutput.h"
#include "tools/assets/AssetProducers.h"
#include "tools/assets/AssetSynth.h"

#include <string>

namespace assets
{
namespace
{

constexpr int kRate = 22050; // soft synthesised timbres need no more, and it halves the work

double Freq(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Chord
{
    int root; // MIDI note of the root in the bass octave
    bool minor;
};

struct Song
{
    double bpm;
    std::vector<Chord> progression; // one chord per bar, repeated to fill the song
    int bars;
    int melodyDensity; // notes per bar
    double pad, arp, melody, bass, beat;
    uint32_t seed;
};

std::vector<float> Compose(const Song& song)
{
    const double beat = 60.0 / song.bpm;
    const double bar = beat * 4;
    const double length = bar * song.bars;
    const double tail = 6.0; // longer than a bar: the first chord's pad starts before the loop point
    SynthBuffer left(length + tail, kRate);
    SynthBuffer right(length + tail, kRate);
    ArtRandom random(song.seed);
    int melodyNote = 72;

    for (int b = 0; b < song.bars; ++b)
    {
        const Chord& chord = song.progression[static_cast<size_t>(b) % song.progression.size()];
        const int third = chord.minor ? 3 : 4;
        const int tones[3] = {chord.root, chord.root + third, chord.root + 7};
        const double t0 = b * bar;

        // Pad: the triad an octave up, swelling in while the last chord fades
        // out and held through the bar, so the level never dips at a bar line
        // (nor at the loop point, which is one).
        // The first bar's pad starts just before the end and is folded round.
        const double padStart = (b == 0 ? length : t0) - 0.3;
        for (int i = 0; i < 3; ++i)
        {
            const double f = Freq(tones[i] + 12);
            left.Tone(padStart, bar + 1.0, f, f, song.pad * (i == 1 ? 0.8 : 1.0), {1.0, 0.35, 0.12}, 0.6, 0.12);
            right.Tone(padStart, bar + 1.0, f * 1.003, f * 1.003, song.pad * 0.9, {1.0, 0.3, 0.1}, 0.65, 0.12);
        }
        // Bass on beats one and three.
        for (int i = 0; i < 2; ++i)
        {
            const double f = Freq(chord.root - 12 + (i == 1 ? 7 : 0));
            left.Tone(t0 + i * 2 * beat, beat * 2.0, f, f, song.bass, {1.0, 0.5, 0.2}, 0.06, 0.5);
            right.Tone(t0 + i * 2 * beat, beat * 2.0, f, f, song.bass, {1.0, 0.5, 0.2}, 0.06, 0.5);
        }
        // Arpeggio of bell tones in eighths, panned gently.
        for (int i = 0; i < 8; ++i)
        {
            const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            const int note = tones[order[i]] + 24;
            const double t = t0 + i * beat / 2;
            const double pan = 0.5 + 0.35 * std::sin(i * 0.8 + b);
            left.Fm(t, beat * 1.5, Freq(note), 3.0, 0.9, song.arp * (1 - pan), 5);
            right.Fm(t, beat * 1.5, Freq(note), 3.0, 0.9, song.arp * pan, 5);
        }
        // Melody: a walk over chord and scale tones, resting now and then.
        const int density = song.melodyDensity;
        for (int i = 0; i < density; ++i)
        {
            if (random.Unit() < 0.2 && i != 0)
                continue;
            const int step = random.Int(5) - 2;
            melodyNote += step == 0 ? 1 : step;
            // Pull the note to the nearest chord tone on strong beats.
            if (i == 0 || (density >= 4 && i == density / 2))
            {
                int best = melodyNote;
                int bestDistance = 99;
                for (int octave = 60; octave <= 84; octave += 12)
                    for (int tone : tones)
                    {
                        const int candidate = octave + (tone % 12);
                        if (std::abs(candidate - melodyNote) < bestDistance)
                        {
                            bestDistance = std::abs(candidate - melodyNote);
                            best = candidate;
                        }
                    }
                melodyNote = best;
            }
            else
            {
                // Stay in the major scale of C (the keys of both songs).
                static const bool kInScale[12] = {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1};
                if (!kInScale[melodyNote % 12])
                    ++melodyNote;
            }
            melodyNote = std::max(64, std::min(84, melodyNote));
            const double t = t0 + i * bar / density;
            const double f = Freq(melodyNote);
            const double len = bar / density * 1.6;
            left.Tone(t, len, f, f, song.melody * 0.8, {1.0, 0.25, 0.3, 0.05}, 0.02, 2.5);
            right.Tone(t + 0.012, len, f, f, song.melody * 0.7, {1.0, 0.25, 0.3, 0.05}, 0.02, 2.5);
        }
        // A light shaker and a soft kick, for the game's steady pulse.
        if (song.beat > 0)
            for (int i = 0; i < 8; ++i)
            {
                const double t = t0 + i * beat / 2;
                left.Noise(t, 0.05, 9000, 7000, song.beat * (i % 2 == 0 ? 0.5 : 0.3), 60, song.seed + b * 8 + i);
                right.Noise(t, 0.05, 9000, 7000, song.beat * (i % 2 == 0 ? 0.3 : 0.5), 60, song.seed + b * 8 + i + 1);
                if (i % 4 == 0)
                {
                    left.Tone(t, 0.25, 110, 45, song.beat * 2.5, {1.0}, 0.002, 14);
                    right.Tone(t, 0.25, 110, 45, song.beat * 2.5, {1.0}, 0.002, 14);
                }
            }
    }

    // Fold the tail onto the start, then interleave.
    const size_t frames = static_cast<size_t>(length * kRate);
    for (size_t i = frames; i < left.Size(); ++i)
    {
        left[i - frames] += left[i];
        right[i - frames] += right[i];
    }
    float peak = 0;
    for (size_t i = 0; i < frames; ++i)
        peak = std::max(peak, std::max(std::fabs(left[i]), std::fabs(right[i])));
    const float gain = peak > 0 ? 0.7f / peak : 1.0f;
    std::vector<float> interleaved(frames * 2);
    for (size_t i = 0; i < frames; ++i)
    {
        interleaved[i * 2] = left[i] * gain;
        interleaved[i * 2 + 1] = right[i] * gain;
    }
    return interleaved;
}

} // namespace

void MakeMenuMusic(AssetOutput& out)
{
    // Calm: C, A minor, F, G and a turn through E minor, slow and airy.
    Song song{72, {{48, false}, {45, true}, {41, false}, {43, false}, {48, false}, {52, true}, {41, false}, {43, false}},
              20, 4, 0.10, 0.05, 0.16, 0.16, 0.0, 7};
    out.AddLoose("Music/menu.ogg", EncodeOgg(Compose(song), 2, kRate, 0.1f));
}

void MakeGameMusic(AssetOutput& out)
{
    // Light and steady: A minor, F, C, G with a soft pulse.
    Song song{100, {{45, true}, {41, false}, {48, false}, {43, false}}, 28, 8, 0.07, 0.06, 0.12, 0.18, 0.05, 11};
    out.AddLoose("Music/game.ogg", EncodeOgg(Compose(song), 2, kRate, 0.1f));
}

} // namespace assets

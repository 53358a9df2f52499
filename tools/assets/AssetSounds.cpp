// The sound samples, synthesised per key and written as 16-bit mono WAV.

#include "tools/assets/AssetEncoders.h"
#include "tools/assets/AssetOutput.h"
#include "tools/assets/AssetProducers.h"
#include "tools/assets/AssetSynth.h"

#include <string>

namespace assets
{
namespace
{

constexpr int kRate = 22050;

// Equal temperament tuned to A at 440 Hz, which lies nine semitones above middle C: Note(0) gives
// about 261.6 Hz and Note(12) twice that.
double Note(int semitone) { return 440.0 * std::pow(2.0, (semitone - 9) / 12.0); } // 0 = middle C

// Finish rescales the whole buffer to peak, so the gains given to the voices of one sound only set
// their balance against each other; peak alone sets how loud it is beside the other sounds. It
// changes b in place, so this call comes after the last voice.
void Add(AssetOutput& out, const char* file, SynthBuffer& b, double peak = 0.8)
{
    b.Finish(peak);
    // Ogg Vorbis, the form the game tries first: no start-up logs a refused try.
    out.AddLoose(std::string("Sounds/") + file + ".ogg", EncodeOgg(b.Samples(), 1, kRate, 0.4f));
}

} // namespace

// Each sound has a buffer of its own in its own block. Voices add up, so their order inside a
// block does not matter, but their times must fit the length given to the buffer: whatever runs
// past its end is dropped.
void MakeSounds(AssetOutput& out)
{
    // Weights for Tone: the entry at index h scales partial h + 1, so pure is a bare sine and the
    // longer lists sound sharper.
    const std::vector<double> pure = {1.0};
    const std::vector<double> soft = {1.0, 0.3, 0.1};
    const std::vector<double> bright = {1.0, 0.5, 0.33, 0.25, 0.2};

    { // 10: button click
        SynthBuffer b(0.06, kRate);
        b.Tone(0, 0.05, 2200, 1400, 0.6, soft, 0.001, 90);
        b.Noise(0, 0.02, 6000, 3000, 0.5, 200, 1);
        Add(out, "10", b, 0.6);
    }
    { // 17: bad move, a dull thunk
        SynthBuffer b(0.26, kRate);
        b.Tone(0, 0.25, 140, 80, 1.0, {1.0, 0.4, 0.2}, 0.003, 14);
        b.Noise(0, 0.08, 900, 300, 0.4, 40, 2);
        Add(out, "17", b, 0.75);
    }
    for (int k = 1; k <= 10; ++k) // pop1..pop10: rising glassy pops
    {
        SynthBuffer b(0.25, kRate);
        // The pops climb in whole tones, from Note(12), about 523 Hz, for k = 1 to Note(30), about
        // 1480 Hz, for k = 10.
        const double f = Note(12 + 2 * (k - 1));
        b.Tone(0, 0.22, f * 1.5, f, 0.7, soft, 0.001, 18);
        b.Fm(0, 0.22, f * 2, 3.5, 2.0, 0.35, 22);
        // The seeds run from 11 to 20, so no two pops share the same noise.
        b.Noise(0, 0.03, 8000, 4000, 0.35, 120, 10 + static_cast<uint32_t>(k));
        Add(out, ("pop" + std::to_string(k)).c_str(), b, 0.75);
    }
    { // 12: level complete jingle
        SynthBuffer b(2.0, kRate);
        // Semitones above Note(12): a major chord broken upwards over two octaves.
        const int melody[] = {0, 4, 7, 12, 16, 19, 24};
        for (int i = 0; i < 7; ++i)
            b.Fm(i * 0.11, 0.9, Note(12 + melody[i]), 2.0, 1.5, 0.5, 4);
        // The closing chord enters at 0.8 s, over the ringing last notes, and ends at 1.95 s, just
        // inside the two seconds of the buffer.
        for (int n : {12, 16, 19, 24})
            b.Tone(0.8, 1.15, Note(n), Note(n), 0.28, soft, 0.02, 2.2);
        Add(out, "12", b);
    }
    { // 15: game over, a falling phrase
        SynthBuffer b(1.4, kRate);
        const int melody[] = {7, 6, 5, 0};
        // The last note is held longer, decays at half the rate and sags by 3 % in pitch.
        for (int i = 0; i < 4; ++i)
            b.Tone(i * 0.28, i == 3 ? 0.8 : 0.3, Note(melody[i]), Note(melody[i]) * (i == 3 ? 0.97 : 1.0), 0.6,
                   {1.0, 0.6, 0.3, 0.2}, 0.01, i == 3 ? 3 : 6);
        Add(out, "15", b);
    }
    { // 14: ice cube cracks
        SynthBuffer b(0.8, kRate);
        // The bursts start 70 ms apart but last 250 ms, so they overlap; each is quieter than the
        // one before, from 0.8 down to 0.3.
        for (int i = 0; i < 6; ++i)
            b.Noise(i * 0.07, 0.25, 9000, 2500, 0.8 - i * 0.1, 30, 30 + static_cast<uint32_t>(i));
        // Modulator ratios that are not whole numbers put the overtones off the harmonic series,
        // which gives a glassy ring instead of a musical note.
        b.Fm(0, 0.7, 1800, 2.76, 3, 0.3, 8);
        b.Fm(0.1, 0.6, 2600, 3.1, 2, 0.2, 9);
        Add(out, "14", b);
    }
    { // 3: bonus, remove one: a zap
        SynthBuffer b(0.4, kRate);
        b.Tone(0, 0.38, 1800, 300, 0.7, bright, 0.002, 8);
        Add(out, "3", b, 0.7);
    }
    { // 4: bonus, clear a row: laser sweep
        SynthBuffer b(0.7, kRate);
        b.Tone(0, 0.68, 300, 2400, 0.5, bright, 0.01, 3);
        // Slightly detuned from the sweep above, by 5 Hz at the start and 20 Hz at the end, so the
        // two beat against each other.
        b.Tone(0, 0.68, 305, 2420, 0.3, soft, 0.01, 3);
        Add(out, "4", b, 0.7);
    }
    { // 5: bonus, dynamite: explosion
        SynthBuffer b(1.1, kRate);
        b.Noise(0, 1.05, 2500, 150, 1.0, 4, 50);
        b.Tone(0, 0.6, 90, 40, 0.8, soft, 0.002, 6);
        Add(out, "5", b, 0.85);
    }
    { // 7: bonus, colour burn: fire whoosh
        SynthBuffer b(0.8, kRate);
        b.Noise(0, 0.78, 400, 3500, 0.9, 2.5, 70);
        b.Noise(0.05, 0.7, 1200, 5000, 0.4, 3.5, 71);
        Add(out, "7", b, 0.75);
    }
    { // 6: bonus, replace all: a whirl
        SynthBuffer b(1.1, kRate);
        // Steps of five semitones folded into two octaves: 0, 5, 10, 15, 20, then 25 wraps to 1,
        // and so on, which keeps the line circling instead of rising out of range.
        for (int i = 0; i < 12; ++i)
            b.Fm(i * 0.075, 0.35, Note(12 + (i * 5) % 24), 1.5, 1.2, 0.35, 9);
        b.Noise(0, 1.0, 1500, 6000, 0.25, 2, 80);
        Add(out, "6", b, 0.7);
    }
    { // 13: key press tick
        SynthBuffer b(0.045, kRate);
        b.Noise(0, 0.04, 7000, 4000, 0.8, 160, 90);
        b.Tone(0, 0.03, 3200, 2800, 0.3, pure, 0.0005, 150);
        Add(out, "13", b, 0.5);
    }
    { // 18: lock bit, a metallic clank
        SynthBuffer b(0.22, kRate);
        b.Fm(0, 0.2, 520, 2.41, 4, 0.7, 20);
        b.Noise(0, 0.05, 5000, 2000, 0.5, 90, 100);
        Add(out, "18", b, 0.7);
    }
    { // 8: trophy fanfare
        SynthBuffer b(2.2, kRate);
        const int melody[] = {0, 7, 12, 7, 12, 16};
        // Start time of each note in melody; the two arrays must stay equally long.
        const double at[] = {0, 0.15, 0.3, 0.6, 0.75, 0.9};
        for (int i = 0; i < 6; ++i)
            b.Tone(at[i], i == 5 ? 1.3 : 0.3, Note(12 + melody[i]), Note(12 + melody[i]), 0.5, bright, 0.01,
                   i == 5 ? 1.8 : 5);
        // A soft chord an octave below the fanfare's base enters together with its last note at
        // 0.9 s.
        for (int n : {0, 4, 7})
            b.Tone(0.9, 1.3, Note(n), Note(n), 0.2, soft, 0.05, 1.5);
        Add(out, "8", b);
    }
    { // 9: trophy room chime
        SynthBuffer b(2.0, kRate);
        // Counted from middle C directly, without the added octave of the other tunes.
        const int melody[] = {24, 28, 31, 36, 31, 36};
        for (int i = 0; i < 6; ++i)
            b.Fm(i * 0.16, 1.2, Note(melody[i]), 3.5, 1.8, 0.4, 3);
        Add(out, "9", b);
    }
    { // 16: a lock arrives, a snap
        SynthBuffer b(0.4, kRate);
        b.Fm(0, 0.35, 880, 1.41, 3, 0.6, 14);
        b.Noise(0, 0.04, 6000, 3000, 0.6, 100, 110);
        // The second hit follows 80 ms later at three quarters of the first one's frequency, a
        // fourth lower.
        b.Fm(0.08, 0.3, 660, 1.41, 2, 0.4, 14);
        Add(out, "16", b, 0.7);
    }
    { // 21: a lock breaks
        SynthBuffer b(0.45, kRate);
        b.Fm(0, 0.42, 740, 2.9, 5, 0.6, 9);
        b.Fm(0.03, 0.4, 1110, 3.3, 4, 0.4, 10);
        b.Noise(0, 0.2, 8000, 2000, 0.6, 25, 120);
        Add(out, "21", b, 0.75);
    }
    { // 20: timer tick
        SynthBuffer b(0.08, kRate);
        b.Fm(0, 0.07, 1500, 2.0, 1.5, 0.8, 60);
        b.Noise(0, 0.01, 6000, 6000, 0.3, 300, 130);
        Add(out, "20", b, 0.6);
    }
}

} // namespace assets

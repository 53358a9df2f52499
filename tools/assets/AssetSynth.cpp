/*
 * Mixes synthesised voices into one mono buffer of floats. Tone, Fm and Noise turn their start
 * time and length into sample positions, add to what is already there and stop at the buffer's
 * end, so voices may overlap and come in any order. The sum may exceed 1.0 meanwhile; Finish then
 * scales the whole buffer and fades its end, so it belongs after the last voice. The pitched
 * voices share one sine table, while Noise draws a repeatable random stream from its seed.
 */
#include "tools/assets/AssetSynth.h"

#include <algorithm>

namespace assets
{
namespace
{

// A sine table: the music mixes thousands of voices, and the library sine per
// sample and partial dominated the generator's run time.
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

const std::vector<float>& SineTable()
{
    // Built on the first call and shared by every later one.
    static const std::vector<float> table = [] {
        // One entry more than the period needs, so that interpolating from the last index can
        // still read its right-hand neighbour.
        std::vector<float> t(kTableSize + 1);
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(2 * M_PI * i / kTableSize));
        return t;
    }();
    return table;
}

// Sine of a phase given in turns (1.0 = one period).
inline float FastSin(const std::vector<float>& table, double turns)
{
    // floor() is a library call without SSE4.1; a truncation is not.
    long long whole = static_cast<long long>(turns);
    // Truncation rounds towards zero, so negative phases, which FM can produce, need one step
    // down: -0.25 gives whole = -1 and wraps to 0.75.
    if (turns < static_cast<double>(whole))
        --whole;
    const double wrapped = turns - static_cast<double>(whole);
    const double pos = wrapped * kTableSize;
    const int i = static_cast<int>(pos);
    const float frac = static_cast<float>(pos - i);
    return table[static_cast<size_t>(i)] + (table[static_cast<size_t>(i) + 1] - table[static_cast<size_t>(i)]) * frac;
}

} // namespace

// Start times must not be negative, since they are converted to an unsigned sample index.
void SynthBuffer::Tone(double t0, double length, double f0, double f1, double gain,
                       const std::vector<double>& harmonics, double attack, double decay)
{
    const size_t start = static_cast<size_t>(t0 * m_Rate);
    const size_t count = static_cast<size_t>(length * m_Rate);
    const std::vector<float>& table = SineTable();
    double phase = 0; // in turns
    double fall = 1.0;
    const double fallStep = std::exp(-decay / m_Rate);
    for (size_t i = 0; i < count && start + i < m_Samples.size(); ++i)
    {
        const double t = static_cast<double>(i) / m_Rate;
        const double f = f0 + (f1 - f0) * (t / length);
        // The phase is summed sample by sample instead of taken as f * t, which would run ahead of
        // the intended pitch during a glide.
        phase += f / m_Rate;
        double v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * FastSin(table, phase * static_cast<double>(h + 1));
        double env = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        env *= fall;
        fall *= fallStep;
        // The decay alone decides this: a rate of 90 gets here after about 0.1 s, a rate of 14
        // after about 0.66 s.
        if (fall < 1e-4)
            break; // inaudible from here on
        const double tail = (length - t) / 0.01; // a short release avoids clicks
        if (tail < 1)
            env *= std::max(0.0, tail);
        m_Samples[start + i] += static_cast<float>(v * env * gain);
    }
}

void SynthBuffer::Fm(double t0, double length, double freq, double ratio, double index, double gain,
                     double decay)
{
    const size_t start = static_cast<size_t>(t0 * m_Rate);
    const size_t count = static_cast<size_t>(length * m_Rate);
    const std::vector<float>& table = SineTable();
    double fall = 1.0, modFall = 1.0;
    // The modulation decays at 0.7 of the carrier's rate, so the sound mellows as it fades, but
    // more slowly than it gets quieter.
    const double fallStep = std::exp(-decay / m_Rate), modFallStep = std::exp(-decay * 0.7 / m_Rate);
    for (size_t i = 0; i < count && start + i < m_Samples.size(); ++i)
    {
        const double t = static_cast<double>(i) / m_Rate;
        const double env = fall * std::min(1.0, t / 0.003);
        const double mod = index * modFall * FastSin(table, freq * ratio * t);
        fall *= fallStep;
        modFall *= modFallStep;
        if (fall < 1e-4)
            break;
        // The modulation is in radians and the table takes turns, hence the division.
        double v = FastSin(table, freq * t + mod / (2 * M_PI)) * env * gain;
        const double tail = (length - t) / 0.01;
        if (tail < 1)
            v *= std::max(0.0, tail);
        m_Samples[start + i] += static_cast<float>(v);
    }
}

void SynthBuffer::Noise(double t0, double length, double c0, double c1, double gain, double decay, uint32_t seed)
{
    const size_t start = static_cast<size_t>(t0 * m_Rate);
    const size_t count = static_cast<size_t>(length * m_Rate);
    // Spreads neighbouring seeds far apart. The shifts below need a non-zero state, because zero
    // would stay zero for good.
    uint32_t state = seed * 747796405u + 2891336453u;
    double low = 0, low2 = 0;
    for (size_t i = 0; i < count && start + i < m_Samples.size(); ++i)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = (state / 2147483648.0) - 1.0;
        const double t = static_cast<double>(i) / m_Rate;
        const double cutoff = c0 + (c1 - c0) * (t / length);
        // Coefficient of a one-pole low-pass, worked out per sample because the cutoff moves. Two
        // such stages in a row give a steeper slope than one.
        const double a = 1.0 - std::exp(-2 * M_PI * cutoff / m_Rate);
        low += a * (white - low);
        low2 += a * (low - low2);
        double env = std::exp(-decay * t) * std::min(1.0, t / 0.002);
        const double tail = (length - t) / 0.01;
        if (tail < 1)
            env *= std::max(0.0, tail);
        m_Samples[start + i] += static_cast<float>(low2 * env * gain);
    }
}

void SynthBuffer::Finish(double peak)
{
    float top = 0;
    for (float s : m_Samples)
        top = std::max(top, std::fabs(s));
    // A silent buffer is left alone, which avoids dividing by zero.
    if (top > 0)
        for (float& s : m_Samples)
            s = static_cast<float>(s * peak / top);
    // Five milliseconds, 110 samples at 22050 Hz. Counting back from the end, the last sample
    // becomes exactly zero, so playback stops without a click.
    const size_t fade = std::min<size_t>(m_Samples.size(), static_cast<size_t>(m_Rate * 0.005));
    for (size_t i = 0; i < fade; ++i)
        m_Samples[m_Samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

} // namespace assets

#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace assets
{

// Tiny synthesis kit for the sound samples and the music: a mono buffer at a
// fixed rate, voices mixed into it at a time offset.
class SynthBuffer
{
public:
    SynthBuffer(double seconds, int rate)
        : m_Rate(rate), m_Samples(static_cast<size_t>(seconds * rate), 0.0f) {}

    int Rate() const { return m_Rate; }
    size_t Size() const { return m_Samples.size(); }
    std::vector<float>& Samples() { return m_Samples; }
    float& operator[](size_t i) { return m_Samples[i]; }

    // A tone from t0 lasting length seconds: frequency glides from f0 to f1,
    // harmonics give its colour (weights of partials 1, 2, 3 ...), the envelope
    // attacks in attack seconds and decays exponentially with the given rate.
    void Tone(double t0, double length, double f0, double f1, double gain, const std::vector<double>& harmonics,
              double attack, double decay);
    // Two-operator FM bell or pluck.
    void Fm(double t0, double length, double freq, double ratio, double index, double gain, double decay);
    // Filtered noise burst: low-pass cutoff moving from c0 to c1 (Hz), exponential decay.
    void Noise(double t0, double length, double c0, double c1, double gain, double decay, uint32_t seed);

    // Peak-normalises to the given level and fades the last few milliseconds out.
    void Finish(double peak);

private:
    int m_Rate;
    std::vector<float> m_Samples;
};

} // namespace assets

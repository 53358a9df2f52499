/*
 * Builds byte buffers whose contents depend solely on the arguments, so a failing test can be
 * repeated exactly. The seeded builders each start their own Lcg and draw from it in a fixed
 * order; adding, dropping or moving a draw changes the bytes that follow. The word and instruction
 * builders append until the requested size is reached and cut whatever would pass it.
 */
#include "tests/engine/serialize/imp/ImpTestData.h"

namespace
{
struct Lcg
{
    uint32_t State;
    uint32_t Next()
    {
        State = State * 1664525u + 1013904223u;
        // The low bits of a power-of-two generator repeat quickly, so they are dropped and 24 bits
        // are returned.
        return State >> 8;
    }
};
} // namespace

namespace ImpTestData
{
std::vector<uint8_t> Random(size_t size, uint32_t seed)
{
    Lcg rng{seed};
    std::vector<uint8_t> out(size);
    for (uint8_t& b : out)
        b = static_cast<uint8_t>(rng.Next());
    return out;
}

std::vector<uint8_t> Text(size_t size, uint32_t seed)
{
    static const char* const words[] = {"crystal", "board", "slide", "ice", "lock", "bonus", "level", "the",
                                        "of", "row", "column", "burst", "group", "penguin", "quest", "relax",
                                        "logic", "score", "trophy", "frame"};
    Lcg rng{seed};
    std::vector<uint8_t> out;
    while (out.size() < size)
    {
        const char* w = words[rng.Next() % 20];
        // The size is tested per character, so the last word may be cut short.
        for (const char* p = w; *p && out.size() < size; ++p)
            out.push_back(static_cast<uint8_t>(*p));
        if (out.size() < size)
            out.push_back(rng.Next() % 9 == 0 ? '\n' : ' ');
    }
    return out;
}

std::vector<uint8_t> Executable(size_t size, uint32_t seed)
{
    Lcg rng{seed};
    std::vector<uint8_t> out;
    while (out.size() < size)
    {
        uint32_t r = rng.Next() % 10;
        if (r < 3)
        {
            // A call to a nearby routine, written as relative displacement.
            int32_t target = static_cast<int32_t>(rng.Next() % 4096) * 16;
            // The displacement counts from the end of the five-byte call: at offset 100 with
            // target 1600 it is 1495, stored low byte first as E8 D7 05 00 00.
            int32_t rel = target - static_cast<int32_t>(out.size() + 5);
            out.push_back(0xE8);
            for (int k = 0; k < 4; ++k)
                out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(rel) >> (8 * k)));
        }
        else if (r < 6)
        {
            static const uint8_t ops[][3] = {{0x8B, 0x45, 0xF8}, {0x89, 0x45, 0xFC}, {0x83, 0xC4, 0x10}, {0x55, 0x8B, 0xEC}};
            const uint8_t* op = ops[rng.Next() % 4];
            out.insert(out.end(), op, op + 3);
        }
        else
        {
            out.push_back(static_cast<uint8_t>(rng.Next() & 0x3F));
        }
    }
    // The last instruction may run up to four bytes over.
    out.resize(size);
    return out;
}

std::vector<uint8_t> Repetitive(size_t size)
{
    std::vector<uint8_t> out(size);
    // Seven of every 21 bytes are 'x'; the others index the letters by absolute position, so the
    // whole pattern repeats after 168 bytes.
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>((i / 7) % 3 == 0 ? 'x' : "abcabcab"[i % 8]);
    return out;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
} // namespace ImpTestData

/*
 * Turns sets of code lengths into tokens, builds a Huffman pre-code from how often each token
 * occurs, and writes the pre-code's lengths followed by the coded tokens. Write chooses the tokens
 * and leaves the output to WriteTokens; Bijective spells out run lengths at both levels.
 */
#include "tests/support/imp/ImpCodeLengthWriter.h"

#include "tests/support/imp/ImpBitWriter.h"
#include "tests/support/imp/ImpHuffmanCode.h"

// The lowest digit comes first, with weights 1, 2, 4 and so on: 5 gives the digits 1, 2, as 1 + 2
// * 2. For 0 nothing is appended.
void ImpCodeLengthWriter::Bijective(std::vector<uint8_t>& out, uint64_t n, uint8_t first)
{
    while (n > 0)
    {
        if (n & 1)
        {
            out.push_back(first);
            n = (n - 1) / 2;
        }
        else
        {
            out.push_back(static_cast<uint8_t>(first + 1));
            n = (n - 2) / 2;
        }
    }
}

void ImpCodeLengthWriter::WriteTokens(ImpBitWriter& bits, const std::vector<uint8_t>& preLengths,
                                      const std::vector<uint8_t>& tokens)
{
    // The pre-code's own lengths: zero runs as 0/1 digits, others as length + 1.
    std::vector<uint8_t> values;
    for (size_t i = 0; i < preLengths.size();)
    {
        if (preLengths[i] == 0)
        {
            size_t j = i;
            while (j < preLengths.size() && preLengths[j] == 0)
                ++j;
            Bijective(values, j - i, 0);
            i = j;
        }
        else
        {
            // Moved up by one because 0 and 1 serve as run digits.
            values.push_back(static_cast<uint8_t>(preLengths[i] + 1));
            ++i;
        }
    }
    for (uint8_t v : values)
        bits.Put(v, 5);
    ImpHuffmanCode code = ImpHuffmanCode::FromLengths(preLengths);
    // A token whose pre-code length is 0 would add no bits, so each one used needs a nonzero
    // length.
    for (uint8_t t : tokens)
        bits.PutCode(code.Codes[t], code.Lengths[t]);
}

void ImpCodeLengthWriter::Write(ImpBitWriter& bits, const std::vector<std::vector<uint8_t>>& sets)
{
    // The sets are one sequence to the reader: runs may cross from one set into the next.
    std::vector<uint8_t> all;
    // The first set's size is used for all, so the sets must be equally long.
    const size_t setSize = sets.empty() ? 0 : sets[0].size();
    for (const std::vector<uint8_t>& set : sets)
        all.insert(all.end(), set.begin(), set.end());
    auto previous = [&](size_t at) -> unsigned { return at >= setSize ? all[at - setSize] : 0; };

    std::vector<uint8_t> tokens;
    unsigned running = 0;
    size_t i = 0;
    while (i < all.size())
    {
        if (all[i] == 0)
        {
            size_t j = i;
            while (j < all.size() && all[j] == 0)
                ++j;
            Bijective(tokens, j - i, 17);
            i = j;
            continue;
        }
        // A run of lengths equal to their reference is a repeat run.
        size_t j = i;
        // Works on a copy of running, which changes only if the run is accepted.
        unsigned r = running;
        while (j < all.size() && all[j] != 0)
        {
            unsigned ref = previous(j) != 0 ? previous(j) : r;
            if (all[j] != ref)
                break;
            r = ref;
            ++j;
        }
        // A single match falls through and becomes the difference 0.
        if (j - i >= 2)
        {
            Bijective(tokens, j - i, 19);
            running = r;
            i = j;
            continue;
        }
        unsigned ref = previous(i) != 0 ? previous(i) : running;
        // Modulo 17 the difference fits tokens 0 to 16: against a reference of 8, length 10 gives
        // 2 and length 7 gives 16.
        tokens.push_back(static_cast<uint8_t>((all[i] + 17 - ref) % 17));
        running = all[i];
        ++i;
    }
    std::vector<uint64_t> freq(21, 0);
    for (uint8_t t : tokens)
        ++freq[t];
    // A limit of 16 keeps length + 1 within the 5 bits that WriteTokens spends.
    std::vector<uint8_t> preLengths = ImpHuffmanCode::LengthsFor(freq, 16);
    WriteTokens(bits, preLengths, tokens);
}

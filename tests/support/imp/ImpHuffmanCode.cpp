/*
 * Derives Huffman code lengths from symbol frequencies, and canonical codes from lengths.
 * LengthsFor repeats the plain construction in Unlimited on ever flatter frequencies until the
 * longest code fits; FromLengths needs nothing but the lengths.
 */
#include "tests/support/imp/ImpHuffmanCode.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

namespace
{
// Joins the two lightest nodes until one is left; a symbol's length is the number of steps from
// its leaf to the root. Leaves take the first indices in parent, in the same order as leafSymbol.
std::vector<uint8_t> Unlimited(const std::vector<uint64_t>& freq)
{
    const size_t n = freq.size();
    std::vector<uint8_t> lengths(n, 0);
    std::vector<int> parent;
    using Item = std::pair<uint64_t, int>;
    // Equal weights are ordered by node index, so the result is repeatable.
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
    for (size_t s = 0; s < n; ++s)
        if (freq[s])
        {
            heap.push({freq[s], static_cast<int>(parent.size())});
            parent.push_back(-1);
        }
    std::vector<size_t> leafSymbol;
    for (size_t s = 0; s < n; ++s)
        if (freq[s])
            leafSymbol.push_back(s);
    if (leafSymbol.empty())
        return lengths;
    // A lone symbol would have depth 0, which means unused, so it gets one bit.
    if (leafSymbol.size() == 1)
    {
        lengths[leafSymbol[0]] = 1;
        return lengths;
    }
    while (heap.size() > 1)
    {
        Item a = heap.top();
        heap.pop();
        Item b = heap.top();
        heap.pop();
        int node = static_cast<int>(parent.size());
        parent.push_back(-1);
        parent[a.second] = node;
        parent[b.second] = node;
        heap.push({a.first + b.first, node});
    }
    for (size_t leaf = 0; leaf < leafSymbol.size(); ++leaf)
    {
        unsigned depth = 0;
        for (int p = static_cast<int>(leaf); parent[p] >= 0; p = parent[p])
            ++depth;
        lengths[leafSymbol[leaf]] = static_cast<uint8_t>(std::min(depth, 255u));
    }
    return lengths;
}
} // namespace

std::vector<uint8_t> ImpHuffmanCode::LengthsFor(const std::vector<uint64_t>& frequencies, unsigned maxLength)
{
    std::vector<uint64_t> freq = frequencies;
    for (;;)
    {
        std::vector<uint8_t> lengths = Unlimited(freq);
        if (*std::max_element(lengths.begin(), lengths.end()) <= maxLength)
            return lengths;
        // Halving evens out the weights, and the low bit keeps used symbols above 0: 1, 6, 100
        // become 1, 3, 51. The loop ends only if 2^maxLength codes are enough for the used
        // symbols.
        for (uint64_t& f : freq)
            if (f)
                f = (f >> 1) | 1;
    }
}

ImpHuffmanCode ImpHuffmanCode::FromLengths(const std::vector<uint8_t>& lengths)
{
    ImpHuffmanCode code;
    code.Lengths = lengths;
    code.Codes.assign(lengths.size(), 0);
    unsigned count[33] = {};
    for (uint8_t l : lengths)
        ++count[l];
    // Unused symbols must not shift the first code.
    count[0] = 0;
    uint32_t next[33] = {};
    uint32_t c = 0;
    for (unsigned len = 1; len <= 32; ++len)
    {
        // Lengths 2, 1, 2 start length 1 at 0 and length 2 at (0 + 1) << 1 = 2, giving the codes
        // 10, 0 and 11.
        c = (c + count[len - 1]) << 1;
        next[len] = c;
    }
    for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s])
            code.Codes[s] = next[lengths[s]]++;
    return code;
}

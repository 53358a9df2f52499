/*
 * Sorts the block, turns the last column into move-to-front ranks and zero runs, and codes these
 * with several Huffman tables. Transform supplies the column and the row of the end sign; Encode
 * then gathers the whole symbol list before writing, since table lengths and group choices depend
 * on each other and are refined in turns. The output order is fixed: the added value, table count,
 * code lengths, byte alignment, then each group's selector directly before its symbols.
 */
#include "tests/support/imp/ImpSortedEncoder.h"

#include "tests/support/imp/ImpBitWriter.h"
#include "tests/support/imp/ImpCodeLengthWriter.h"
#include "tests/support/imp/ImpHuffmanCode.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr unsigned kSymbols = 258;
constexpr unsigned kEndOfRow = 257;
constexpr size_t kGroup = 50;

// Suffix order by prefix doubling with counting sorts; a suffix that is a
// prefix of another sorts first (the end-of-row sign is the smallest symbol).
std::vector<int> SuffixArray(const uint8_t* s, int n)
{
    // The counters must cover byte values in the first sort and ranks up to n - 1 in the later
    // ones.
    std::vector<int> sa(n), rank(n), tmp(n), count(std::max(256, n) + 1);
    for (int i = 0; i < n; ++i)
    {
        sa[i] = i;
        rank[i] = s[i];
    }
    std::fill(count.begin(), count.end(), 0);
    for (int i = 0; i < n; ++i)
        ++count[rank[i]];
    for (size_t i = 1; i < count.size(); ++i)
        count[i] += count[i - 1];
    for (int i = n; i-- > 0;)
        sa[--count[rank[i]]] = i;
    // Each round doubles the sorted prefix from k to 2k characters, using the ranks of the
    // previous round as keys.
    for (int k = 1; n > 1; k <<= 1)
    {
        int p = 0;
        // tmp lists the suffixes by their second half. Those with nothing after k characters come
        // first, as the shortest.
        for (int i = n - k; i < n; ++i)
            if (i >= 0)
                tmp[p++] = i;
        for (int j = 0; j < n; ++j)
            if (sa[j] >= k)
                tmp[p++] = sa[j] - k;
        std::fill(count.begin(), count.end(), 0);
        for (int i = 0; i < n; ++i)
            ++count[rank[i]];
        for (size_t i = 1; i < count.size(); ++i)
            count[i] += count[i - 1];
        // Walking backwards keeps the sort stable, so suffixes of equal rank stay in second-half
        // order.
        for (int j = n; j-- > 0;)
            sa[--count[rank[tmp[j]]]] = tmp[j];
        auto second = [&](int i) { return i + k < n ? rank[i + k] : -1; };
        // New ranks are built in tmp because the comparison still reads the old ones; equal pairs
        // share a rank.
        tmp[sa[0]] = 0;
        for (int j = 1; j < n; ++j)
            tmp[sa[j]] = tmp[sa[j - 1]] + ((rank[sa[j]] != rank[sa[j - 1]] || second(sa[j]) != second(sa[j - 1])) ? 1 : 0);
        std::swap(rank, tmp);
        // A top rank of n - 1 means that all ranks differ and the order is final.
        if (rank[sa[n - 1]] == n - 1)
            break;
    }
    return sa;
}
} // namespace

std::vector<uint8_t> ImpSortedEncoder::Transform(const uint8_t* data, size_t size, size_t* primary)
{
    std::vector<uint8_t> column(size + 1, 0);
    *primary = 0;
    if (size == 0)
        return column;
    // The sorter works with int indexes, so the size must fit in an int.
    std::vector<int> sa = SuffixArray(data, static_cast<int>(size));
    // Row 0 is the rotation that starts with the end sign, so the last data byte precedes it. For
    // "banana" the column is a, n, n, b, 0, a, a with *primary = 4.
    column[0] = data[size - 1];
    for (size_t r = 1; r <= size; ++r)
    {
        const int i = sa[r - 1];
        if (i == 0)
            *primary = r;
        else
            column[r] = data[i - 1];
    }
    return column;
}

void ImpSortedEncoder::Encode(ImpBitWriter& bits, const uint8_t* data, size_t size, unsigned tableCount, uint8_t add)
{
    std::vector<uint8_t> shifted(data, data + size);
    // The subtraction wraps modulo 256: byte 3 with add 5 becomes 254. The value is written at the
    // head of the body so that the shift can be undone.
    for (uint8_t& b : shifted)
        b = static_cast<uint8_t>(b - add);
    size_t primary = 0;
    std::vector<uint8_t> column = Transform(shifted.data(), size, &primary);

    std::vector<uint16_t> symbols;
    uint8_t front[256];
    for (int i = 0; i < 256; ++i)
        front[i] = static_cast<uint8_t>(i);
    uint64_t run = 0;
    auto flush = [&]() {
        std::vector<uint8_t> digits;
        ImpCodeLengthWriter::Bijective(digits, run, 0);
        symbols.insert(symbols.end(), digits.begin(), digits.end());
        run = 0;
    };
    for (size_t i = 0; i < column.size(); ++i)
    {
        // The 0 stored in this row is only a placeholder. It is not coded and does not touch the
        // front list, but a pending run must be written before the sign.
        if (i == primary)
        {
            flush();
            symbols.push_back(kEndOfRow);
            continue;
        }
        const uint8_t b = column[i];
        unsigned at = 0;
        // The list stays a permutation of all 256 byte values, so the search ends.
        while (front[at] != b)
            ++at;
        if (at == 0)
        {
            ++run;
            continue;
        }
        flush();
        std::memmove(front + 1, front, at);
        front[0] = b;
        // The rank is at least 1 here, so ranks take symbols 2 to 256, just below the end-of-row
        // sign.
        symbols.push_back(static_cast<uint16_t>(at + 1));
    }
    flush();

    // Rounds up: 120 symbols make three groups, the last with 20.
    const size_t groups = (symbols.size() + kGroup - 1) / kGroup;
    tableCount = std::max(1u, std::min<unsigned>(tableCount, 6));
    std::vector<bool> used(kSymbols, false);
    for (uint16_t s : symbols)
        used[s] = true;
    std::vector<unsigned> assignment(groups);
    // Starts with contiguous shares: five groups on two tables begin as 0, 0, 0, 1, 1.
    for (size_t g = 0; g < groups; ++g)
        assignment[g] = static_cast<unsigned>(g * tableCount / std::max<size_t>(groups, 1));
    std::vector<std::vector<uint8_t>> lengths(tableCount);
    // Each pass fits the tables to their groups, then moves each group to its cheapest table.
    // Ending on the choice is fine, as the lengths of that same pass are the ones written.
    for (int pass = 0; pass < 4; ++pass)
    {
        for (unsigned t = 0; t < tableCount; ++t)
        {
            std::vector<uint64_t> freq(kSymbols, 0);
            // Real occurrences weigh 8, so the single count added below for the other symbols
            // hardly shifts the lengths.
            for (size_t g = 0; g < groups; ++g)
                if (assignment[g] == t)
                    for (size_t i = g * kGroup; i < std::min(symbols.size(), (g + 1) * kGroup); ++i)
                        freq[symbols[i]] += 8;
            // Every symbol of the block keeps a code in every table, so any group may choose any table.
            for (unsigned s = 0; s < kSymbols; ++s)
                if (used[s])
                    ++freq[s];
            lengths[t] = ImpHuffmanCode::LengthsFor(freq, 16);
        }
        for (size_t g = 0; g < groups; ++g)
        {
            uint64_t best = UINT64_MAX;
            for (unsigned t = 0; t < tableCount; ++t)
            {
                uint64_t cost = 0;
                for (size_t i = g * kGroup; i < std::min(symbols.size(), (g + 1) * kGroup); ++i)
                    cost += lengths[t][symbols[i]];
                // On a tie the lower table number wins.
                if (cost < best)
                {
                    best = cost;
                    assignment[g] = t;
                }
            }
        }
    }

    bits.Put(add, 8);
    bits.Put(tableCount, 3);
    for (unsigned t = 0; t < tableCount; ++t)
        ImpCodeLengthWriter::Write(bits, {lengths[t]});
    bits.AlignToByte();
    std::vector<ImpHuffmanCode> codes;
    for (unsigned t = 0; t < tableCount; ++t)
        codes.push_back(ImpHuffmanCode::FromLengths(lengths[t]));
    uint8_t selectors[6] = {0, 1, 2, 3, 4, 5};
    for (size_t g = 0; g < groups; ++g)
    {
        unsigned k = 0;
        // The selector is the table's place in a move-to-front list, as that many ones and a zero.
        // Tables 2, 2, 0 give 110, 0 and 10.
        while (selectors[k] != assignment[g])
            ++k;
        for (unsigned i = 0; i < k; ++i)
            bits.PutBit(1);
        bits.PutBit(0);
        std::memmove(selectors + 1, selectors, k);
        selectors[0] = static_cast<uint8_t>(assignment[g]);
        const ImpHuffmanCode& code = codes[assignment[g]];
        for (size_t i = g * kGroup; i < std::min(symbols.size(), (g + 1) * kGroup); ++i)
            bits.PutCode(code.Codes[symbols[i]], code.Lengths[symbols[i]]);
    }
}

/*
 * Parses the block greedily into a token list first, and only then writes bits, because the code
 * lengths depend on symbol counts over the tokens. The parser finds matches through hash chains
 * over the history and the block. With sets of its own, the list is cut into parts of nearly equal
 * token count and each part gets lengths from its own symbols. The assembler then replays the
 * tokens, switching sets at the same cuts.
 */
#include "tests/support/imp/ImpLzEncoder.h"

#include "tests/support/imp/ImpBitWriter.h"
#include "tests/support/imp/ImpHuffmanCode.h"
#include "tests/support/imp/ImpLzBlockAssembler.h"

#include <algorithm>

namespace
{
struct Token
{
    enum Kind : uint8_t
    {
        Literal,
        Match,
        Delta
    } Kind;
    // For a literal A is the byte, and B is unused except by matches.
    uint32_t A; // byte, length or delta distance
    uint32_t B; // match distance
};

// The longest length the assembler can express: 259 plus the 15-bit extra maximum of 32767.
constexpr uint32_t kMaxLength = 33026;
constexpr unsigned kHashBits = 16;

// Hashes three bytes to a 16-bit bucket. Different triples can share a bucket, so the match loop
// compares the bytes themselves.
uint32_t Hash3(const uint8_t* p)
{
    return ((uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) * 2654435761u) >> (32 - kHashBits);
}
} // namespace

void ImpLzEncoder::Encode(ImpBitWriter& bits, const uint8_t* window, size_t history, size_t size,
                          const Options& options, const std::vector<DeltaSwitch>& deltas)
{
    const size_t end = history + size;
    // head holds the newest position of each bucket and prev links each position to the next older
    // one; -1 ends a chain.
    std::vector<int64_t> head(size_t(1) << kHashBits, -1);
    std::vector<int64_t> prev(end, -1);
    auto insert = [&](size_t p) {
        // The hash reads three bytes, so the last two positions before the end are not entered.
        if (p + 2 < end)
        {
            uint32_t h = Hash3(window + p);
            prev[p] = head[h];
            head[h] = static_cast<int64_t>(p);
        }
    };
    // History positions go in first, oldest to newest, so the block's first bytes can already
    // match them.
    for (size_t p = 0; p < history; ++p)
        insert(p);

    std::vector<Token> tokens;
    size_t pos = history;
    size_t nextDelta = 0;
    while (pos < end || nextDelta < deltas.size())
    {
        // Deltas must be sorted by offset, as they are taken strictly in order. One at exactly the
        // block's end is still emitted; those beyond it are dropped by the break below.
        while (nextDelta < deltas.size() && history + deltas[nextDelta].Offset <= pos)
        {
            tokens.push_back({Token::Delta, deltas[nextDelta].Distance, 0});
            ++nextDelta;
        }
        if (pos >= end)
            break;
        // A match may not run across the next delta switch, otherwise its token could not stand at
        // its exact offset.
        size_t limit = end;
        if (nextDelta < deltas.size())
            limit = std::min(limit, history + deltas[nextDelta].Offset);
        const size_t maxLength = std::min<size_t>(kMaxLength, limit - pos);
        size_t bestLength = 0;
        size_t bestDistance = 0;
        if (maxLength >= 3 && pos + 2 < end)
        {
            // The current position is not yet in the chain, so the distance is at least 1. A match
            // may overlap itself: distance 1 repeats the previous byte.
            int64_t candidate = head[Hash3(window + pos)];
            for (unsigned depth = 0; candidate >= 0 && depth < options.ChainDepth; ++depth)
            {
                const size_t c = static_cast<size_t>(candidate);
                const size_t distance = pos - c;
                // Chains run from near to far, so once one candidate is out of reach the older
                // ones are too.
                if (distance > 1048576)
                    break;
                size_t length = 0;
                while (length < maxLength && window[c + length] == window[pos + length])
                    ++length;
                // With three tables a length of 3 uses table 2, whose 28 symbols end at distance
                // 8192. Longer matches use table 0 and have the full range.
                const bool usable = length > 3 || options.Tables != 3 || distance <= 8192;
                // Strictly longer only, so on a tie the nearer match wins.
                if (usable && length > bestLength)
                {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == maxLength)
                        break;
                }
                candidate = prev[c];
            }
        }
        if (bestLength >= 3)
        {
            tokens.push_back({Token::Match, static_cast<uint32_t>(bestLength), static_cast<uint32_t>(bestDistance)});
            // Covered positions are entered as well, so later matches can start inside this one.
            for (size_t k = 0; k < bestLength; ++k)
                insert(pos + k);
            pos += bestLength;
        }
        else
        {
            tokens.push_back({Token::Literal, window[pos], 0});
            insert(pos);
            ++pos;
        }
    }

    const unsigned setSize = ImpLzBlockAssembler::SetSize(options.Tables);
    std::vector<std::vector<uint8_t>> sets;
    std::vector<size_t> partEnd;
    if (options.SetCount > 0)
    {
        // The symbols every part uses, with the reader's repeat-distance state.
        uint32_t last = 0;
        // Both start at 0 and live outside the loop over the parts, just like the assembler's
        // members. If the two drifted apart, Match could pick a symbol that was never counted and
        // has no code.
        uint32_t secondLast = 0;
        for (unsigned part = 0; part < options.SetCount; ++part)
        {
            // Ten tokens in three parts give the ranges 0 to 3, 3 to 6 and 6 to 10.
            size_t from = tokens.size() * part / options.SetCount;
            size_t to = tokens.size() * (part + 1) / options.SetCount;
            partEnd.push_back(to);
            std::vector<uint64_t> lit(288, 0);
            std::vector<uint64_t> dist[3] = {std::vector<uint64_t>(42, 0), std::vector<uint64_t>(14, 0),
                                             std::vector<uint64_t>(28, 0)};
            for (size_t i = from; i < to; ++i)
            {
                const Token& t = tokens[i];
                uint32_t extra;
                unsigned extraBits;
                if (t.Kind == Token::Literal)
                    ++lit[t.A];
                else if (t.Kind == Token::Delta)
                    ++lit[287];
                else
                {
                    ++lit[ImpLzBlockAssembler::LengthSymbolFor(t.A, extra, extraBits)];
                    unsigned table = ImpLzBlockAssembler::TableFor(t.A, options.Tables);
                    ++dist[table][ImpLzBlockAssembler::DistanceSymbolFor(t.B, last, secondLast, extra, extraBits)];
                }
            }
            // EndOfSet codes this sign with the set being left, so each set but the last needs a
            // code for it.
            if (part + 1 < options.SetCount)
                ++lit[256];
            std::vector<uint8_t> set = ImpHuffmanCode::LengthsFor(lit, 16);
            for (unsigned t = 0; t < 3; ++t)
            {
                if (t == 2 && options.Tables != 3)
                    break;
                std::vector<uint8_t> l = ImpHuffmanCode::LengthsFor(dist[t], 16);
                set.insert(set.end(), l.begin(), l.end());
            }
            set.resize(setSize, 0);
            sets.push_back(std::move(set));
        }
    }
    else
    {
        partEnd.push_back(tokens.size());
    }

    ImpLzBlockAssembler assembler(bits, options.Tables, sets, end);
    size_t part = 0;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        // With fewer tokens than sets several parts end at the same index: one token in three sets
        // gives the ends 0, 0 and 1, so two switches come before it.
        while (part + 1 < partEnd.size() && partEnd[part] == i)
        {
            assembler.EndOfSet();
            ++part;
        }
        const Token& t = tokens[i];
        if (t.Kind == Token::Literal)
            assembler.Literal(static_cast<uint8_t>(t.A));
        else if (t.Kind == Token::Delta)
            assembler.Delta(t.A);
        else
            assembler.Match(t.A, t.B);
    }
    // Reached with sets left only when there are no tokens, since then no pass of the loop above
    // made the switches.
    while (part + 1 < partEnd.size())
    {
        assembler.EndOfSet();
        ++part;
    }
}

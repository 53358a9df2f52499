#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Builds IMP archives for tests and benchmarks: members in solid streams of
// stored, LZ77 and block-sorted blocks, with the history window, delta
// segments and call-address filters the reader undoes, a directory in stored
// or coded blocks, and the header with its checks. The writer follows the
// reader's history rules itself, so the matches it writes only reach bytes
// the reader still holds.
class ImpArchiveWriter
{
public:
    struct Member
    {
        std::string Name;
        std::vector<uint8_t> Data;
        uint8_t Attributes = 0; // bit 0 not extractable, bit 1 16-bit filter, bit 2 32-bit filter
        uint16_t Skip = 0;      // bytes between the local header and the contents
        std::string Comment;
        std::vector<uint8_t> Extra;
        uint16_t Version = 0x14;
        bool WrongCrc = false;

        static Member Of(std::string name, std::vector<uint8_t> data, uint8_t attributes = 0)
        {
            Member m;
            m.Name = std::move(name);
            m.Data = std::move(data);
            m.Attributes = attributes;
            return m;
        }
    };

    struct Block
    {
        unsigned Method = 1; // 0 stored, 1 or 3 LZ77, 2 sorted
        size_t Size = 65536; // unpacked bytes (the last block takes what is left)
        unsigned Selector = 0; // history selector of methods 1 and 3
        unsigned Tables = 2;
        unsigned SetCount = 1; // 0: the default set
        unsigned SortedTables = 3;
        uint8_t Add = 0;
        struct Delta
        {
            uint32_t Offset;
            uint8_t Distance;
        };
        std::vector<Delta> Deltas; // within the block
    };

    struct Stream
    {
        std::vector<size_t> Members; // indices into the member list, in stream order
        std::vector<Block> Blocks;   // repeated from the last one until the stream is covered
    };

    std::vector<Member> Members;
    std::vector<Stream> Streams;
    std::vector<uint8_t> Prefix;   // bytes before the archive's start
    std::string Comment;           // archive comment; empty: none
    uint16_t Flags = 0;
    unsigned DirectoryMethod = 0;  // 0 stored, 1 coded on the default set
    size_t DirectoryBlockLimit = 8192;

    // The whole archive file.
    std::vector<uint8_t> Build() const;

    // Where Build put things (relative to the archive's start), for tests that damage them.
    mutable size_t DirectoryOffset = 0;
    mutable std::vector<size_t> StreamOffsets;

    // A block of one stream: header and body, as the reader sees them.
    static std::vector<uint8_t> EncodeBlock(const Block& block, bool last, const uint8_t* window, size_t history,
                                            size_t size);
    static uint16_t Check16(const uint8_t* bytes, size_t length);
    static uint32_t Crc32(const uint8_t* bytes, size_t length);
    // Recomputes the header check of an archive at start (after a test changed the header).
    static void FixHeaderCheck(std::vector<uint8_t>& archive, size_t start = 0);
    // Little-endian fields, as the archive stores them.
    static void Set16(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
    static void Set32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
};

#pragma once

#include <cstddef>
#include <cstdint>

// Where one member's bytes go: a memory block of the member's size, grown as
// bytes arrive (so a size read from a damaged directory costs nothing until
// the data is really there), with the running CRC-32 and the call-address
// filter that the member's attributes ask for. The filters turn the absolute
// operands stored after each byte 0xE8 back into the relative ones of the
// original; an operand cut by a block boundary waits in the pending tail.
class ImpMemberOutput
{
public:
    enum class Filter
    {
        None,
        Call16,
        Call32
    };

    ImpMemberOutput() = default;
    ~ImpMemberOutput();
    ImpMemberOutput(const ImpMemberOutput&) = delete;
    ImpMemberOutput& operator=(const ImpMemberOutput&) = delete;

    // Starts a member; false when memory for it cannot be had.
    bool Begin(uint64_t memberSize, Filter filter);
    // Hands over the finished block (malloc'ed, at least one byte, freed with free()).
    void* TakeBlock();
    uint32_t Crc() const { return ~m_Crc; }
    uint64_t Written() const { return m_Written; }

    // Delivers the member's bytes at member position `position`; `final` marks
    // the call with its last bytes. 0, -6 on a write beyond the member or -10.
    int Deliver(const uint8_t* bytes, size_t count, uint64_t position, bool final);

    // The staging and filter steps, public for tests of their edge cases.
    int ImpReader_StageOutput(const uint8_t* bytes, size_t count, uint64_t position, bool final);
    // Filter bytes[0, count); an operand may run up to `available`. Returns the
    // bytes consumed beyond count, or -6.
    int ImpReader_E8Filter16(const uint8_t* bytes, size_t count, size_t available, uint64_t position);
    int ImpReader_E8Filter32(const uint8_t* bytes, size_t count, size_t available, uint64_t position);
    // count bytes, or fewer when the block could not take them.
    size_t ImpReader_WriteOutput(const uint8_t* bytes, size_t count);

private:
    bool Reserve(uint64_t total);
    // The member's bytes as they stand: into the running CRC, then the block.
    // False when the block took fewer.
    bool Emit(const uint8_t* bytes, size_t count);

    uint8_t* m_Block = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_Capacity = 0;
    uint64_t m_Written = 0;
    uint32_t m_Crc = 0xFFFFFFFFu;
    Filter m_Filter = Filter::None;
    uint8_t m_Tail[8] = {};
    size_t m_TailCount = 0;
};

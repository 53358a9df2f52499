#pragma once

#include <array>
#include <cstdint>
#include <deque>

// The keyboard device: a 256-byte state indexed by DirectInput scan codes
// (0x80 down, 0 up), built from the key events the loop hands over. The
// state is the device's own, not SDL's, so injected events count as typed keys.
// A key changes at most once between two reads of the state: a further change
// of a key that changed since the last read waits, in order, for the next
// read, so a tap shorter than a frame still shows as a press and a release.
class GVDIKeyboard
{
public:
    int Acquire();
    void Unacquire();
    // Copies the state into out (256 bytes), then lets the waiting changes in;
    // GV_DIERR_NOTACQUIRED when the device is not acquired, out unchanged.
    int GetDeviceState(uint8_t* out);

    void OnKey(uint8_t scanCode, bool down);
    // Every key up: the window lost the focus, so no release would arrive.
    void ReleaseAllKeys();

private:
    struct Change
    {
        uint8_t scanCode;
        uint8_t value;
    };

    std::array<uint8_t, 256> m_State{};
    // Keys whose state changed since the last read.
    std::array<bool, 256> m_Changed{};
    std::deque<Change> m_Waiting;
    bool m_Acquired = false;
};

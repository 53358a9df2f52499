#pragma once

#include <array>
#include <cstdint>

// The keyboard device: a 256-byte state indexed by DirectInput scan codes
// (0x80 down, 0 up), built from the key events the loop hands over. The
// state is the device's own, not SDL's, so injected events count as typed keys.
class GVDIKeyboard
{
public:
    int Acquire();
    void Unacquire();
    // Copies the state into out (256 bytes); GV_DIERR_NOTACQUIRED when the
    // device is not acquired, out unchanged.
    int GetDeviceState(uint8_t* out) const;

    void OnKey(uint8_t scanCode, bool down);
    // Every key up: the window lost the focus, so no release would arrive.
    void ReleaseAllKeys();

private:
    std::array<uint8_t, 256> m_State{};
    bool m_Acquired = false;
};

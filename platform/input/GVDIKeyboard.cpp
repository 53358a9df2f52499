#include "platform/input/GVDIKeyboard.h"

#include "platform/input/GVDIResult.h"

#include <cstring>

int GVDIKeyboard::Acquire()
{
    m_Acquired = true;
    return GV_DI_OK;
}

void GVDIKeyboard::Unacquire() { m_Acquired = false; }

int GVDIKeyboard::GetDeviceState(uint8_t* out) const
{
    if (!m_Acquired)
        return GV_DIERR_NOTACQUIRED;
    std::memcpy(out, m_State.data(), m_State.size());
    return GV_DI_OK;
}

void GVDIKeyboard::OnKey(uint8_t scanCode, bool down)
{
    // Scan code 0 stands for the keys DirectInput has no code for.
    if (scanCode != 0)
        m_State[scanCode] = down ? 0x80 : 0;
}

void GVDIKeyboard::ReleaseAllKeys() { m_State.fill(0); }

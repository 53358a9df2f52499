#include "platform/input/GVDIKeyboard.h"

#include "platform/input/GVDIResult.h"

#include <cstring>

int GVDIKeyboard::Acquire()
{
    m_Acquired = true;
    return GV_DI_OK;
}

void GVDIKeyboard::Unacquire() { m_Acquired = false; }

int GVDIKeyboard::GetDeviceState(uint8_t* out)
{
    if (!m_Acquired)
        return GV_DIERR_NOTACQUIRED;
    std::memcpy(out, m_State.data(), m_State.size());
    m_Changed.fill(false);
    // The first waiting change of each key becomes its change for the next
    // read; the ones after it keep waiting behind it.
    for (auto change = m_Waiting.begin(); change != m_Waiting.end();)
    {
        if (m_Changed[change->scanCode])
        {
            ++change;
            continue;
        }
        if (m_State[change->scanCode] != change->value)
        {
            m_State[change->scanCode] = change->value;
            m_Changed[change->scanCode] = true;
        }
        change = m_Waiting.erase(change);
    }
    return GV_DI_OK;
}

void GVDIKeyboard::OnKey(uint8_t scanCode, bool down)
{
    // Scan code 0 stands for the keys DirectInput has no code for.
    if (scanCode == 0)
        return;
    const uint8_t value = down ? 0x80 : 0;
    if (m_Changed[scanCode])
        m_Waiting.push_back(Change{scanCode, value});
    else if (m_State[scanCode] != value)
    {
        m_State[scanCode] = value;
        m_Changed[scanCode] = true;
    }
}

void GVDIKeyboard::ReleaseAllKeys()
{
    m_State.fill(0);
    m_Waiting.clear();
}

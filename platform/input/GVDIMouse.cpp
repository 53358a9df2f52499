/*
 * Converts SDL mouse events into a bounded buffer of DirectInput-style records. OnEvent splits an
 * event into records, AddRecord stores them while the device is acquired and tracks held buttons,
 * and GetDeviceData hands them out oldest first. The exclusive setting has to be made before
 * Acquire, since that is where relative mouse mode is switched on.
 */
#include "platform/input/GVDIMouse.h"

#include "platform/input/GVDIResult.h"

#include <SDL.h>

#include <algorithm>

namespace
{
// DirectInput's wheel units per notch.
constexpr int kWheelDelta = 120;

// The button offset of an SDL button; 0 for one the record format cannot hold.
uint32_t ButtonOffset(Uint8 sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return GV_DIMOFS_BUTTON0;
    case SDL_BUTTON_RIGHT:
        return GV_DIMOFS_BUTTON1;
    case SDL_BUTTON_MIDDLE:
        return GV_DIMOFS_BUTTON2;
    default:
        break;
    }
    // X1, X2 and beyond follow as BUTTON3 to BUTTON7.
    const uint32_t offset = GV_DIMOFS_BUTTON2 + (sdlButton - SDL_BUTTON_MIDDLE);
    return sdlButton > SDL_BUTTON_RIGHT && offset <= GV_DIMOFS_BUTTON7 ? offset : 0;
}
}

GVDIMouse::GVDIMouse() = default;

GVDIMouse::~GVDIMouse() { Unacquire(); }

void GVDIMouse::SetBufferSize(uint32_t records)
{
    // Reserving the full capacity here means AddRecord never has to grow the buffer.
    m_Capacity = records;
    m_Buffer.clear();
    m_Buffer.reserve(records);
    m_Overflow = false;
}

int GVDIMouse::Acquire(bool focused)
{
    // The focus is checked first, so an exclusive device answers with this error even if it is
    // already acquired.
    if (m_Exclusive && !focused)
        return GV_DIERR_OTHERAPPHASPRIO;
    if (m_Acquired)
        return GV_DI_OK;
    m_Acquired = true;
    // Not every video driver has a relative mode; the records still flow.
    if (m_Exclusive)
        SDL_SetRelativeMouseMode(SDL_TRUE);
    return GV_DI_OK;
}

void GVDIMouse::Unacquire()
{
    // Relative mode is switched off only if this device was holding the mouse, so repeated calls,
    // such as the destructor's, do nothing more.
    if (m_Acquired && m_Exclusive)
        SDL_SetRelativeMouseMode(SDL_FALSE);
    m_Acquired = false;
}

int GVDIMouse::GetDeviceData(GVDIMouseRecord* out, uint32_t* count)
{
    if (!m_Acquired)
    {
        *count = 0;
        return GV_DIERR_NOTACQUIRED;
    }
    const size_t room = std::min<size_t>(*count, m_Buffer.size());
    size_t taken = 0;
    // Bit i is set once BUTTONi has changed in this read. With press, x movement and release of
    // BUTTON0 waiting, the loop stops at the release: two records are taken and one stays.
    uint32_t changed = 0;
    for (; taken < room; ++taken)
    {
        const uint32_t offset = m_Buffer[taken].Offset;
        if (offset < GV_DIMOFS_BUTTON0 || offset > GV_DIMOFS_BUTTON7)
            continue;
        const uint32_t bit = 1u << (offset - GV_DIMOFS_BUTTON0);
        if (changed & bit)
            break;
        changed |= bit;
    }
    std::copy_n(m_Buffer.begin(), taken, out);
    m_Buffer.erase(m_Buffer.begin(), m_Buffer.begin() + static_cast<std::ptrdiff_t>(taken));
    *count = static_cast<uint32_t>(taken);
    // The overflow is reported once and then forgotten, though the records that did fit are still
    // delivered.
    const bool overflow = m_Overflow;
    m_Overflow = false;
    return overflow ? GV_DI_BUFFEROVERFLOW : GV_DI_OK;
}

void GVDIMouse::OnEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_MOUSEMOTION:
        // One axis per record, y growing downwards as in SDL.
        if (event.motion.xrel != 0)
            AddRecord(GV_DIMOFS_X, static_cast<uint32_t>(event.motion.xrel));
        if (event.motion.yrel != 0)
            AddRecord(GV_DIMOFS_Y, static_cast<uint32_t>(event.motion.yrel));
        break;
    case SDL_MOUSEWHEEL:
    {
        int notches = event.wheel.y;
        // SDL negates the values of a flipped wheel, so they are turned back: a flipped y of -2
        // becomes 2 notches and a record of 240.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        if (notches != 0)
            AddRecord(GV_DIMOFS_Z, static_cast<uint32_t>(notches * kWheelDelta));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // An offset of 0 is also GV_DIMOFS_X, which no button maps to, so it can stand for no
        // record.
        if (const uint32_t offset = ButtonOffset(event.button.button))
            AddRecord(offset, event.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0);
        break;
    default:
        break;
    }
}

void GVDIMouse::OnFocusLost()
{
    // The releases are recorded before Unacquire, because AddRecord ignores whatever arrives once
    // the device is not acquired.
    for (uint32_t offset = GV_DIMOFS_BUTTON0; offset <= GV_DIMOFS_BUTTON7; ++offset)
    {
        if (m_Held & (1u << (offset - GV_DIMOFS_BUTTON0)))
            AddRecord(offset, 0);
    }
    if (m_Exclusive)
        Unacquire();
}

void GVDIMouse::AddRecord(uint32_t offset, uint32_t data)
{
    if (!m_Acquired)
        return;
    if (m_Buffer.size() >= m_Capacity)
    {
        m_Overflow = true;
        return;
    }
    m_Buffer.push_back(GVDIMouseRecord{offset, data});
    if (offset >= GV_DIMOFS_BUTTON0)
    {
        const uint32_t bit = 1u << (offset - GV_DIMOFS_BUTTON0);
        // Reached only for stored records, so m_Held follows the buffer and not the events that
        // were dropped.
        m_Held = (data & 0x80) ? (m_Held | bit) : (m_Held & ~bit);
    }
}

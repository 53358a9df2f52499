#pragma once

#include "platform/input/GVDIMouseRecord.h"

#include <cstdint>
#include <vector>

union SDL_Event;

// The buffered mouse device: records of relative x, y and wheel movement and
// of button changes, filled from SDL events while the device is acquired and
// taken out by GetDeviceData. SDL button 1 is the left button (BUTTON0), 3 the
// right (BUTTON1), 2 the middle (BUTTON2), 4 and up the further ones. The
// exclusive device is acquired only while the application has the focus and
// then holds the pointer in SDL's relative mouse mode.
class GVDIMouse
{
public:
    GVDIMouse();
    ~GVDIMouse();
    GVDIMouse(const GVDIMouse&) = delete;
    GVDIMouse& operator=(const GVDIMouse&) = delete;

    // Empties the buffer; records beyond the size are lost (an overflow).
    void SetBufferSize(uint32_t records);
    void SetExclusive(bool exclusive) { m_Exclusive = exclusive; }

    // focused: whether the application has the focus now.
    int Acquire(bool focused);
    void Unacquire();

    // In: *count the room in out. Out: the records delivered, oldest first,
    // removed from the buffer. A read stops before the second change of one
    // button: that record and the ones after it wait for the next read, so a
    // click shorter than a frame still comes as a press and then a release. GV_DI_BUFFEROVERFLOW when records were lost
    // since the previous read; GV_DIERR_NOTACQUIRED (nothing taken) when the
    // device is not acquired.
    int GetDeviceData(GVDIMouseRecord* out, uint32_t* count);

    void OnEvent(const SDL_Event& event);
    // A button held when the focus goes gets its release record, since SDL will
    // not report the release to an unfocused window; the exclusive device is
    // unacquired.
    void OnFocusLost();

private:
    void AddRecord(uint32_t offset, uint32_t data);

    std::vector<GVDIMouseRecord> m_Buffer;
    uint32_t m_Capacity = 0;
    bool m_Overflow = false;
    bool m_Acquired = false;
    bool m_Exclusive = false;
    // Bit i set while BUTTONi was last recorded down.
    uint32_t m_Held = 0;
};

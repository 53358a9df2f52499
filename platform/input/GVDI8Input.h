#pragma once

#include "engine/core/GVIInput.h"
#include "platform/input/GVDIKeyboard.h"
#include "platform/input/GVDIMouse.h"
#include "platform/input/GVDIMouseRecord.h"
#include "platform/window/GVSDLEventSink.h"

#include <array>
#include <deque>
#include <memory>

// The engine's keyboard and mouse in the manner of DirectInput 8: Update turns
// the keyboard's state changes (by ascending scan code) and then the mouse's
// buffered records (in the order they happened) into events at the back of
// the queue, which is read newest first. A device that cannot be read is
// re-acquired and yields nothing in that call, as does a mouse buffer that
// overflowed. While initialised it is the window's event sink, so the loop
// fills the devices as it takes SDL's events.
class GVDI8Input final : public GVIInput, public GVISDLEventSink
{
public:
    GVDI8Input();
    ~GVDI8Input() override;

    // Releases the devices and clears the key and button states; the queue
    // keeps its events.
    void Release() override;
    void Dump() override {}

    int Init() override;
    void Update() override;
    uint32_t GetEventCount() override;
    int PopEvent(GVInputEvent* out) override;
    // An index outside the queue answers 0.
    int GetEvent(GVInputEvent* out, uint32_t index) override;
    int IsKeyDown(uint8_t scanCode) override;
    int IsMouseButtonDown(uint32_t button) override;

    void OnSDLEvent(const SDL_Event& event) override;
    void OnFocusChange(int active) override;

private:
    void Push(int32_t type, int32_t value1, int32_t value2);

    static constexpr uint32_t kMouseRecords = 256;

    std::deque<GVInputEvent> m_Events;
    std::array<uint8_t, 256> m_NewKeys{};
    std::array<uint8_t, 256> m_Keys{};
    bool m_Started = false;
    std::unique_ptr<GVDIKeyboard> m_Keyboard;
    std::unique_ptr<GVDIMouse> m_Mouse;
    std::array<GVDIMouseRecord, kMouseRecords> m_Records{};
    uint32_t m_RecordCount = 0;
    int32_t m_Buttons[3] = {0, 0, 0};
    bool m_Focused = false;
};

#pragma once

#include "engine/core/GVIInput.h"

#include <set>
#include <vector>

// An input whose queue, keys and buttons a test sets directly. Events are
// appended at the back and read newest first, as the real input does.
class ScriptedInput final : public GVIInput
{
public:
    int Init() override { return 1; }
    void Update() override {}
    uint32_t GetEventCount() override { return static_cast<uint32_t>(m_Events.size()); }
    int PopEvent(GVInputEvent* out) override;
    int GetEvent(GVInputEvent* out, uint32_t index) override;
    int IsKeyDown(uint8_t scanCode) override { return m_Keys.count(scanCode) ? 0x80 : 0; }
    int IsMouseButtonDown(uint32_t button) override { return m_Buttons.count(button & 0xFF) ? 1 : 0; }

    void Push(int type, int a, int b = 0) { m_Events.push_back(GVInputEvent{type, a, b}); }
    void Move(int dx, int dy);
    void Press(int button = 1);
    void ReleaseButton(int button = 1);
    void SetKey(uint8_t scanCode, bool down);
    void Clear() { m_Events.clear(); }

private:
    std::vector<GVInputEvent> m_Events;
    std::set<int> m_Keys;
    std::set<uint32_t> m_Buttons;
};

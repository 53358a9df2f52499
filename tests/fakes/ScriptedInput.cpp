/*
 * Plays input from a vector whose back is the newest event, so popping and indexing both count
 * from the latest push, while held keys and buttons are sets kept apart from the queue.
 */
#include "tests/fakes/ScriptedInput.h"

int ScriptedInput::PopEvent(GVInputEvent* out)
{
    if (m_Events.empty())
        return 0;
    if (out)
        *out = m_Events.back();
    m_Events.pop_back();
    return 1;
}

int ScriptedInput::GetEvent(GVInputEvent* out, uint32_t index)
{
    if (m_Events.empty() || index >= m_Events.size())
        return 0;
    // With three events queued, index 0 reads element 2 and index 2 reads element 0.
    if (out)
        *out = m_Events[m_Events.size() - 1 - index];
    return 1;
}

void ScriptedInput::Move(int dx, int dy)
{
    if (dx)
        Push(GV_INPUT_MOUSE_MOVE, dx, 0);
    if (dy)
        Push(GV_INPUT_MOUSE_MOVE, 0, dy);
}

void ScriptedInput::Press(int button)
{
    m_Buttons.insert(static_cast<uint32_t>(button));
    Push(GV_INPUT_MOUSE_DOWN, button);
}

void ScriptedInput::ReleaseButton(int button)
{
    m_Buttons.erase(static_cast<uint32_t>(button));
    Push(GV_INPUT_MOUSE_UP, button);
}

void ScriptedInput::SetKey(uint8_t scanCode, bool down)
{
    if (down)
        m_Keys.insert(scanCode);
    else
        m_Keys.erase(scanCode);
}

/*
 * Turns keyboard and mouse activity into queued input events and into key and button states the
 * engine can poll. SDL events reach the two devices through OnSDLEvent; Update then compares the
 * keyboard state with the previous one and drains the mouse records, and both paths end in Push.
 * Update does nothing until Init has created both devices. Events stay queued until PopEvent takes
 * them, so a caller that never drains the queue lets it grow.
 */
#include "platform/input/GVDI8Input.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "platform/input/GVDIResult.h"
#include "platform/input/GVDIScanCodes.h"
#include "platform/input/GVInputCreator.h"
#include "platform/window/GVSDLWindow.h"

#include <SDL.h>

GVObject* GVCreateInput() { return new GVDI8Input(); }

GVDI8Input::GVDI8Input() = default;

GVDI8Input::~GVDI8Input() { GVDI8Input::Release(); }

void GVDI8Input::Release()
{
    if (m_Started)
    {
        // Unacquiring comes before SDL_QuitSubSystem, because an exclusive mouse still has to
        // switch SDL's relative mouse mode off.
        if (m_Mouse)
            m_Mouse->Unacquire();
        m_Mouse.reset();
        if (m_Keyboard)
            m_Keyboard->Unacquire();
        m_Keyboard.reset();
        // Another sink may have been set since Init, so the registration is cleared only if it is
        // still this object.
        if (GVGetSDLEventSink() == this)
            GVSetSDLEventSink(nullptr);
        // SDL counts subsystem starts. This balances the one in Init, and m_Started keeps a second
        // Release from giving back one too many.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_Started = false;
    }
    m_NewKeys.fill(0);
    m_Keys.fill(0);
    m_RecordCount = 0;
    m_Buttons[0] = m_Buttons[1] = m_Buttons[2] = 0;
}

int GVDI8Input::Init()
{
    // Keyboard and mouse events come with the video subsystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        GetLog()->Error("Can't init input library. DirectInput 8 not available.");
        return 0;
    }
    // Set before the steps that can still fail, so Release gives the video subsystem back even
    // after Init has returned 0.
    m_Started = true;
    GVSetSDLEventSink(this);

    m_Keyboard = std::make_unique<GVDIKeyboard>();
    m_Keyboard->Acquire();

    m_Mouse = std::make_unique<GVDIMouse>();
    const GVEngineSettings* settings = GetEngineSettings();
    if (settings && settings->ExclusiveMouse)
    {
        // The exclusive mouse belongs to the application window.
        if (!GVGetSDLWindow())
        {
            GetLog()->Error("Can't create mouse. SetCooperativeLevel() failed.");
            m_Keyboard->Unacquire();
            m_Keyboard.reset();
            m_Mouse.reset();
            return 0;
        }
        m_Mouse->SetExclusive(true);
    }
    // The capacity starts at 0 and a full buffer drops records, so the size is set before the
    // mouse is acquired.
    m_Mouse->SetBufferSize(kMouseRecords);
    // Fails for the exclusive mouse until the window has the focus; the first
    // Update then acquires it.
    m_Mouse->Acquire(m_Focused);
    return 1;
}

void GVDI8Input::Update()
{
    if (!m_Keyboard || !m_Mouse)
        return;

    // After a failed read m_NewKeys still equals m_Keys, so the comparison below finds no change.
    if (m_Keyboard->GetDeviceState(m_NewKeys.data()) != GV_DI_OK)
    {
        while (m_Keyboard->Acquire() == GV_DIERR_INPUTLOST)
        {
        }
    }
    for (int code = 0; code < 256; ++code)
    {
        if (m_NewKeys[code] != m_Keys[code])
            Push(m_NewKeys[code] ? GV_INPUT_KEY_DOWN : GV_INPUT_KEY_UP, code, 0);
    }
    m_Keys = m_NewKeys;

    // The count goes in as the room in m_Records and comes back as the number delivered, so it is
    // set again for each read.
    m_RecordCount = kMouseRecords;
    if (m_Mouse->GetDeviceData(m_Records.data(), &m_RecordCount) != GV_DI_OK)
    {
        // An overflow drops this call's mouse records as a failed read does.
        while (m_Mouse->Acquire(m_Focused) == GV_DIERR_INPUTLOST)
        {
        }
        return;
    }
    for (uint32_t i = 0; i < m_RecordCount; ++i)
    {
        const GVDIMouseRecord& record = m_Records[i];
        // Movement is signed but stored unsigned: 0xFFFFFFFD becomes -3 again.
        const int32_t value = static_cast<int32_t>(record.Data);
        const int32_t type = (record.Data & 0x80) ? GV_INPUT_MOUSE_DOWN : GV_INPUT_MOUSE_UP;
        switch (record.Offset)
        {
        case GV_DIMOFS_X:
            Push(GV_INPUT_MOUSE_MOVE, value, 0);
            break;
        case GV_DIMOFS_Y:
            Push(GV_INPUT_MOUSE_MOVE, 0, value);
            break;
        case GV_DIMOFS_Z:
            Push(GV_INPUT_MOUSE_WHEEL, value, 0);
            break;
        case GV_DIMOFS_BUTTON0:
        case GV_DIMOFS_BUTTON1:
        case GV_DIMOFS_BUTTON2:
        {
            // Offset 13 gives index 1 in m_Buttons and goes out as button number 2, the numbering
            // IsMouseButtonDown takes.
            const int32_t button = static_cast<int32_t>(record.Offset - GV_DIMOFS_BUTTON0);
            m_Buttons[button] = type == GV_INPUT_MOUSE_DOWN ? 1 : 0;
            Push(type, button + 1, 0);
            break;
        }
        default:
            // Buttons 4 to 8 have no meaning to the engine.
            Push(GV_INPUT_MOUSE_DOWN, 0, 0);
            break;
        }
    }
}

uint32_t GVDI8Input::GetEventCount() { return static_cast<uint32_t>(m_Events.size()); }

int GVDI8Input::PopEvent(GVInputEvent* out)
{
    if (m_Events.empty())
        return 0;
    if (out)
        *out = m_Events.back();
    m_Events.pop_back();
    return 1;
}

int GVDI8Input::GetEvent(GVInputEvent* out, uint32_t index)
{
    if (index >= m_Events.size())
        return 0;
    // Index 0 is the event PopEvent would take next: with three queued it reads element 2, and
    // index 2 reads element 0.
    if (out)
        *out = m_Events[m_Events.size() - 1 - index];
    return 1;
}

// Answers the raw state byte as of the last Update, so a held key gives 0x80, not 1.
int GVDI8Input::IsKeyDown(uint8_t scanCode) { return m_Keys[scanCode]; }

int GVDI8Input::IsMouseButtonDown(uint32_t button)
{
    const uint8_t number = static_cast<uint8_t>(button);
    return number >= 1 && number <= 3 ? m_Buttons[number - 1] : 0;
}

void GVDI8Input::OnSDLEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (m_Keyboard)
            m_Keyboard->OnKey(GVDIScanCodeFromSDL(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
        break;
    default:
        if (m_Mouse)
            m_Mouse->OnEvent(event);
        break;
    }
}

void GVDI8Input::OnFocusChange(int active)
{
    m_Focused = active != 0;
    if (m_Focused)
        return;
    // The cleared state differs from m_Keys, so the next Update queues a key up for each key that
    // was down.
    if (m_Keyboard)
        m_Keyboard->ReleaseAllKeys();
    if (m_Mouse)
        m_Mouse->OnFocusLost();
}

void GVDI8Input::Push(int32_t type, int32_t value1, int32_t value2)
{
    m_Events.push_back(GVInputEvent{type, value1, value2});
}

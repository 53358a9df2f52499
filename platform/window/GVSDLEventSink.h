#pragma once

union SDL_Event;

// Where the message loop hands the keyboard and mouse events it takes from
// SDL's one queue, and tells focus changes, so that the input devices fill
// their buffers as DirectInput's would between two reads. The input sets
// itself when initialised and clears itself when released.
class GVISDLEventSink
{
public:
    virtual void OnSDLEvent(const SDL_Event& event) = 0;
    // active 0: the application lost the focus; 1: it has it again.
    virtual void OnFocusChange(int active) = 0;

protected:
    ~GVISDLEventSink() = default;
};

GVISDLEventSink* GVGetSDLEventSink();
void GVSetSDLEventSink(GVISDLEventSink* sink);

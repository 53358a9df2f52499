#pragma once

// Results of the stand-in keyboard and mouse devices, named after the
// DirectInput codes whose handling the input keeps.
enum GVDIResult : int
{
    GV_DI_OK = 0,
    // Data were delivered, but records were lost because the buffer was full.
    GV_DI_BUFFEROVERFLOW = 1,
    // The device is not acquired (or the application does not have the focus
    // that an exclusive device needs).
    GV_DIERR_NOTACQUIRED = -1,
    GV_DIERR_INPUTLOST = -2,
    GV_DIERR_OTHERAPPHASPRIO = -3,
};

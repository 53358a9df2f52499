#pragma once

#include <cstdint>

// The DirectInput scan code (DIK value) of an SDL scan code; 0 for keys that
// have none.
uint8_t GVDIScanCodeFromSDL(int sdlScancode);

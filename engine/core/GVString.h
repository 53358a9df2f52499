#pragma once

#include <string>

// The engine's string for object names, window ids, captions and font names.
using GVString = std::string;

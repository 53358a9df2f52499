#pragma once

#include "engine/core/GVString.h"

#include <string_view>

namespace SERIALIZE
{
// The host form of one of the program's Windows-style names: backslashes
// become slashes, and where a part of the path does not exist with its exact
// case, the first entry of its folder (in name order) that matches it without
// regard to ASCII case is taken, as Windows would. Parts that match nothing
// stay as written, so the result also names a file to be created.
GVString ToHostPath(const GVString& name);

// Whether two of the program's names are the same name to Windows: ASCII
// letters compare without regard to case, and '\' equals '/'. Folder entries
// and archive members are looked up with it.
bool SameFileName(std::string_view a, std::string_view b);
}

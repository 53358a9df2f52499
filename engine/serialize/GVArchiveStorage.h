#pragma once

#include "engine/core/GVString.h"

namespace SERIALIZE
{
class GVArchiveCodec;

// An archive found by a scan: its path as the scan built it and the codec that
// accepted it.
struct GVArchiveStorage
{
    GVString Path;
    GVArchiveCodec* Codec = nullptr;
};
}

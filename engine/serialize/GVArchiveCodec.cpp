/*
 * Logs a codec's name, the one thing the base class holds.
 */
#include "engine/serialize/GVArchiveCodec.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"

namespace SERIALIZE
{
void GVArchiveCodec::Dump()
{
    GetLog()->Message("SERIALIZE::GVArchiveCodec: Codec name - %s", Name.c_str());
}
}

/*
 * Opens the log page on construction, and does without it when there is no log service.
 */
#include "engine/core/GVEngineCore.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"

GVEngineCore::GVEngineCore()
{
    if (GVLog* log = GetLog())
        log->Open("syslog.html");
}

/*
 * Writes a render system's description and capabilities to the log as one two-column table. Three
 * local lambdas each emit a complete row, for text, numbers and yes/no answers, between BeginTable
 * and EndTable. The capability values come from live queries, so the render system must be able to
 * answer them when this is called.
 */
#include "engine/render/GVRenderInfoLog.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/render/GVIRenderSystem.h"

void GVLogRenderInfo(GVIRenderSystem& renderSystem, const char* api, const GVString& device,
                     const GVString& vendor, const GVString& version)
{
    GVLog* log = GetLog();
    // The value is passed as an argument of "%s", so a percent sign in a device or vendor string
    // is printed as it is.
    const auto row = [log](const char* name, const char* value) {
        log->BeginRow();
        log->Cell("%s", name);
        log->Cell("%s", value);
        log->EndRow();
    };
    const auto number = [log](const char* name, int value) {
        log->BeginRow();
        log->Cell("%s", name);
        log->Cell("%d", value);
        log->EndRow();
    };
    // Captures by reference, which is enough because it is used only while this function runs.
    const auto yesNo = [&](const char* name, int capability) {
        row(name, renderSystem.IsSupported(capability) ? "Yes" : "No");
    };

    log->BeginTable("GPU info");
    log->BeginRow();
    log->CellInfo("Name");
    log->CellInfo("Value");
    log->EndRow();
    row("Render API", api);
    row("Device", device.c_str());
    row("Vendor", vendor.c_str());
    row("Version", version.c_str());
    number("Max texture width", renderSystem.GetCapValue(GV_CAP_MAX_TEXTURE_WIDTH));
    number("Max texture height", renderSystem.GetCapValue(GV_CAP_MAX_TEXTURE_HEIGHT));
    number("Max texture units", renderSystem.GetCapValue(GV_CAP_TEXTURE_UNITS));
    // This capability has both a support flag and a value; the value is asked for only when the
    // flag is set.
    if (renderSystem.IsSupported(GV_CAP_ANISOTROPY))
        number("Anisotropy", renderSystem.GetCapValue(GV_CAP_ANISOTROPY));
    else
        row("Anisotropy", "Unavailable");
    yesNo("Auto mipmap generation", GV_CAP_AUTO_MIPMAPS);
    yesNo("Cube maps", GV_CAP_CUBE_MAPS);
    yesNo("Texture DOT3", GV_CAP_TEXTURE_DOT3);
    yesNo("Texture compression", GV_CAP_TEXTURE_COMPRESSION);
    yesNo("VBO", GV_CAP_VERTEX_BUFFERS);
    number("Stencil buffer depth", renderSystem.GetCapValue(GV_CAP_STENCIL_BITS));
    log->EndTable();
}

#include "apps/kelvara/KelvaraServices.h"

#include "engine/core/GVEngineMain.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVICPUInfo.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "tests/fakes/TempWorkingDirectory.h"

#include <gtest/gtest.h>

// The hooks are the application's; this test only builds the services.
void AppConfigure(GVEngineCore*, GVEngineSettings*, GVString) {}
void AppInit(GVEngineCore*) {}
int AppFrame(GVEngineCore*, GVIRenderSystem*) { return 1; }
void AppShutdown() {}

TEST(KelvaraServices, MakesEveryServiceAndOpensTheLogWithTheProcessorTable)
{
    TempWorkingDirectory dir;
    GVScopedServices scope;
    {
        KelvaraServices services;
        GVEngineStartup startup;
        services.FillStartup(startup);
        EXPECT_EQ(1u, startup.ArchiveCodecs.size());
        EXPECT_EQ(4u, startup.ImageCodecs.size());
        EXPECT_NE(nullptr, GetEngineCore());
        EXPECT_NE(nullptr, GetFilesManager());
        EXPECT_NE(nullptr, GetImageCodecManager());
        EXPECT_NE(nullptr, GetFontManager());
        EXPECT_NE(nullptr, GetGUIManager());
        EXPECT_NE(nullptr, GetDisplayModes());
        ASSERT_NE(nullptr, GetEngineSettings());
        EXPECT_EQ(6, GetEngineSettings()->RenderClassId);
        ASSERT_TRUE(GetLog()->IsOpen());

        const std::string page = dir.ReadFile("syslog.html");
        EXPECT_EQ(0u, page.find("<html>\n<head>\n<title>Log File</title>"));
        // The processor table on the accepted vendor, the warning on any other.
        if (GetCPUInfo()->GetVendor() == "AuthenticAMD")
            EXPECT_NE(std::string::npos, page.find("<b>CPU info</b>"));
        else
            EXPECT_NE(std::string::npos, page.find("Your processor vendor is not supported."));
    }
    EXPECT_EQ(nullptr, GetGUIManager());
    EXPECT_EQ(nullptr, GetCPUInfo());
    EXPECT_TRUE(GetLog()->IsOpen()) << "the log is never closed";
    // The program never frees its log; the test does, before its scope
    // forgets the pointer.
    delete GetLog();
}

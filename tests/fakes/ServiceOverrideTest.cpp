/*
 * Checks that a service scope restores the whole table, not just the entries it was given. The
 * fixture fills the table with distinct marks and keeps a snapshot of them; each test changes
 * entries inside one or two scopes and compares a new snapshot once a scope has ended. Marks serve
 * only as addresses to compare, so nothing may be called through them.
 */
#include "tests/fakes/ServiceOverride.h"

#include "engine/core/GVEngineSettings.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
constexpr int kEntries = 14;
using Table = std::array<const void*, kEntries>;

// The order matches the numbers of the fixture's marks, so before[4] is RenderSystem; a new
// service needs a place in both and a larger kEntries.
Table Entries()
{
    const GVServiceTable& t = GVServices();
    return {t.Log,          t.EngineCore,        t.Window,      t.EngineSettings, t.RenderSystem,
            t.CPUInfo,      t.DisplayModes,      t.FilesManager, t.ImageCodecManager,
            t.FontManager,  t.GUIManager,        t.Input,       t.ParticleManager, t.SoundManager};
}

// Addresses that stand for services and are never followed.
alignas(16) char g_Marks[2 * kEntries * 16];
template <typename Service>
Service* Mark(int n)
{
    // Marks lie 16 bytes apart in 448 bytes, so n runs from 0 to 27: the table starts with 0 to
    // 13, and the tests take 20 and 21 to differ from those.
    return static_cast<Service*>(static_cast<void*>(&g_Marks[n * 16]));
}

// Every entry starts at a mark of its own, so that an entry a scope leaves
// changed or empty shows, whether the scope set it or not.
class ServiceOverrideTest : public ::testing::Test
{
protected:
    ServiceOverrideTest()
    {
        // The member binaryTable is built before this body runs, so it has saved the real table
        // before the first mark goes in.
        GVServiceTable& t = GVServices();
        t.Log = Mark<GVLog>(0);
        t.EngineCore = Mark<GVEngineCore>(1);
        t.Window = Mark<GVIWindow>(2);
        t.EngineSettings = Mark<GVEngineSettings>(3);
        t.RenderSystem = Mark<GVIRenderSystem>(4);
        t.CPUInfo = Mark<GVICPUInfo>(5);
        t.DisplayModes = Mark<GVDisplayModes>(6);
        t.FilesManager = Mark<GVFilesManager>(7);
        t.ImageCodecManager = Mark<GVImageCodecManager>(8);
        t.FontManager = Mark<GVFontManager>(9);
        t.GUIManager = Mark<GVGUIManager>(10);
        t.Input = Mark<GVIInput>(11);
        t.ParticleManager = Mark<GVParticleManager>(12);
        t.SoundManager = Mark<GVSoundManager>(13);
        before = Entries();
    }

    // The test binary's own table, back after the marks.
    GVScopedServices binaryTable;
    Table before{};
};
}

TEST_F(ServiceOverrideTest, SetsTheEntriesGivenAndPutsEveryEntryBack)
{
    GVEngineSettings settings;
    {
        ServiceOverride services(&settings, Mark<GVFontManager>(20));
        services.Clear<GVSoundManager>();
        EXPECT_EQ(GVServices().EngineSettings, &settings);
        EXPECT_EQ(GVServices().FontManager, Mark<GVFontManager>(20));
        EXPECT_EQ(GVServices().SoundManager, nullptr);
        EXPECT_EQ(GVServices().RenderSystem, before[4]) << "an entry not given stays as it was";

        // Services the code under test installs itself go with the scope too.
        GVServices().Window = Mark<GVIWindow>(21);
        GVServices().Log = nullptr;
    }
    EXPECT_EQ(Entries(), before);
}

TEST_F(ServiceOverrideTest, NestedScopesEachPutBackWhatTheOuterOneLeft)
{
    GVEngineSettings outerSettings;
    GVEngineSettings innerSettings;
    {
        ServiceOverride outer(&outerSettings, Mark<GVIInput>(20));
        // Holds outer's two changes, so the comparison below fails if the inner scope goes back to
        // the starting marks.
        const Table outerTable = Entries();
        {
            ServiceOverride inner(&innerSettings, Mark<GVGUIManager>(21));
            EXPECT_EQ(GVServices().EngineSettings, &innerSettings);
            EXPECT_EQ(GVServices().GUIManager, Mark<GVGUIManager>(21));
            EXPECT_EQ(GVServices().Input, Mark<GVIInput>(20));
        }
        EXPECT_EQ(Entries(), outerTable);
    }
    EXPECT_EQ(Entries(), before);
}

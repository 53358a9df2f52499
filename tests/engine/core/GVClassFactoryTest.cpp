/*
 * Checks what the class factory hands out for known, unknown and unregistered ids, and how it
 * frees an object. A recording class takes the window's id, and its methods write to one shared
 * list, so the order of the calls can be compared. The list outlives a test, so a test that reads
 * it clears it first.
 */
#include "engine/core/GVClassFactory.h"

#include "engine/core/GVClassIds.h"
#include "engine/core/GVLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_Calls;

class RecordingObject final : public GVObject
{
public:
    ~RecordingObject() override { g_Calls.push_back("destroy"); }
    void Release() override { g_Calls.push_back("release"); }
};

GVObject* MakeRecording() { return new RecordingObject; }
}

TEST(GVClassFactory, MakesTheEngineClassesAndNothingForUnknownIds)
{
    GVObject* log = GVClassFactory::GetClassObject(GV_CLASS_LOG);
    EXPECT_NE(nullptr, dynamic_cast<GVLog*>(log));
    GVClassFactory::FreeClassObject(log);
    EXPECT_EQ(nullptr, GVClassFactory::GetClassObject(8));
    EXPECT_EQ(nullptr, GVClassFactory::GetClassObject(-1));
    EXPECT_EQ(nullptr, GVClassFactory::GetClassObject(GV_CLASS_INPUT));
    GVClassFactory::FreeClassObject(nullptr);
}

TEST(GVClassFactory, FreeReleasesBeforeDestroying)
{
    g_Calls.clear();
    GVClassFactory::RegisterClass(GV_CLASS_WINDOW, MakeRecording);
    GVObject* object = GVClassFactory::GetClassObject(GV_CLASS_WINDOW);
    ASSERT_NE(nullptr, object);
    GVClassFactory::FreeClassObject(object);
    // A null maker takes the id out again, so later tests in the program get no recording object.
    GVClassFactory::RegisterClass(GV_CLASS_WINDOW, nullptr);
    EXPECT_EQ((std::vector<std::string>{"release", "destroy"}), g_Calls);
    EXPECT_EQ(nullptr, GVClassFactory::GetClassObject(GV_CLASS_WINDOW));
}

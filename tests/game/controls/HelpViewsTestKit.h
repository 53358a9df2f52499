#pragma once

#include "tests/game/controls/ControlsTestKit.h"

#include <string>
#include <vector>

class GVIRenderTexture;

// The help pages' views on the controls fixture, at a 1024 x 768 window (so a
// help board's cell is 71 pixels) with stand-in textures under the keys the
// loading screen fills: the eight crystal sheets, the cell plates, the cursor,
// the first bonus, the five cube stages, the Logic icons and the Logic button
// skin.
class HelpViewsTest : public ControlsTest
{
protected:
    HelpViewsTest();

    // A small texture of the recording render system under the key, owned by
    // the cache.
    GVIRenderTexture* Stand(int kept, const std::string& key);
    // Drops the key from its cache (releasing its texture).
    void Drop(int kept, const std::string& key);
    GVIRenderTexture* Crystal(int type) { return Cached(1, "KVR_ITEM_0" + std::to_string(type + 1)); }
    GVIRenderTexture* Plates() { return Cached(0, "KVR_FIELDQUAD_STATES_TEX"); }

    // The rectangle's four integers, the cell's four floats.
    static std::vector<int> Rect(const RecordingRenderSystem::Call& call) { return RectOf(call); }
};

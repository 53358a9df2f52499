#pragma once

#include "game/app/KVRGameWorld.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <string>

class GVIRenderTexture;

// The real world with one player in a Quest game whose level clock is past the
// first five seconds, the trophies' and the room's pictures (trophy n in a
// colour of its own) and effect files under "Data/", and the two fonts; the
// frame timer runs on the fake clock.
class KVRTrophyTest : public KVRWorldTest
{
protected:
    KVRTrophyTest();

    KVRProfile& Player() { return world->profiles[0]; }
    // The colour of trophy n's picture.
    static GVColor TrophyColour(int index);
    // The trophy (0..15) whose picture the texture shows, by its colour; -1 for
    // none.
    static int TrophyShownBy(GVIRenderTexture* texture);
    // A skin pair "Data/" + base + ".jpg" and "_alpha.png", 8 x 8, opaque.
    void WriteSkin(const std::string& base, GVColor color);
    // An effect file "Data/ps/" + name of one emitter, with the lifetime
    // (negative: endless).
    void WriteEffect(const std::string& name, float lifetime);
    // A window standing in for a dialog of another screen.
    GVGUIWindow* StandIn(const std::string& id);
    GVGUIWindow* Window(const std::string& id) { return gui.GetWindow(id); }
    bool HasTexture(const std::string& key) const { return world->texturesDialog.count(key) != 0; }
    // Moves the fake clock and runs one world update.
    void Tick(uint32_t ms);
};

// 5 March 2006, 14:30.
GVSystemTime MarchFifth();

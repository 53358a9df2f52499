#pragma once

#include "engine/gui/GVGUIButton.h"
#include "game/controls/KVRSize.h"

class GVIRenderTexture;
class GVParticleSystem;

// The Logic side panel's page selector: three bubbles side by side carrying
// the numbers of the previous, the current and the next page (counted from 1).
// A click on the left bubble turns a page back, one on the right bubble a page
// forward, never beyond the unlocked pages; a turn is a half-second animation
// in which the bubbles slide, resize and fade, and ends by changing the page
// and calling the page-change callback with (null, 0, 0). While the current
// profile has a newly unlocked page it has not visited, the selector plays the
// new-page effect at a fixed point of the screen; it owns that effect. The
// selector animates only while it is drawn.
class KVRButtonLogicTri : public GVGUIButton
{
public:
    using PageCallback = int (*)(GVGUIWindow*, int, int);

    KVRButtonLogicTri();
    ~KVRButtonLogicTri() override;
    // Drops the effect and the turn, then the push button's reset.
    void Release() override;
    // Acts only on a release under the pointer of a press on the selector: the
    // bubble hit first, then the user callback and the click callback.
    int OnLButtonUp(int x, int y) override;
    void Render() override;

    static KVRSize GetDefaultSize() { return KVRSize{201, 95}; }

    void SetPageMax(int pages) { m_PageTotal = pages; }
    void SetPageCount(int pages) { m_PageUnlocked = pages; }
    int GetPageCount() const { return m_PageUnlocked; }
    // Pages counted from 0 here; at once, without a turn.
    void SetPage(int index) { m_Page = index + 1; }
    int GetPage() const { return m_Page - 1; }
    // Starts a forward turn when a page follows that is unlocked; a backward
    // turn under way gives way to it.
    void NextPage();
    void SetPageCallback(PageCallback callback) { m_OnPageChanged = callback; }

    // The click test of the side bubbles at the GUI cursor; nothing while a
    // turn runs.
    void HitTestSides();
    // One frame of the effect and of a running turn, by the world's frame time.
    void UpdateTurn();

    int IsTurningForward() const { return m_TurningForward; }
    int IsTurningBack() const { return m_TurningBack; }
    float GetTurnTime() const { return m_TurnTime; }
    GVParticleSystem* GetEffect() const { return m_Effect; }

private:
    void DropEffect();
    void DrawBubbles(GVIRenderTexture* skin);
    void DrawNumbers();

    GVParticleSystem* m_Effect = nullptr;
    PageCallback m_OnPageChanged = nullptr;
    int m_PageTotal = 10;
    int m_PageUnlocked = 3;
    int m_Page = 1;
    int m_TurningForward = 0;
    int m_TurningBack = 0;
    float m_TurnTime = 0.0f;
    // The effect would not load: not asked for again (nor logged) until the
    // new-page flag has been seen clear.
    int m_EffectRefused = 0;
};

#pragma once

#include "engine/gui/GVGUIWindow.h"
#include "game/controls/KVRSize.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"

#include <string>

// The base of the game's dialog frames: a window whose look is one cell of its
// skin stretched over its whole rectangle, its child controls drawn on top.
// The skin lives in the world's releasable cache from the first draw until the
// dialog's closer (or the frame's reset or destruction) releases it. Frames
// have no caption strip or close box: a hit test callback answers when set,
// otherwise the class's answer for every point, client (a press is a click) or
// caption (a press on the free frame picks the dialog up and drags it).
class KVRDlgFrame : public GVGUIWindow
{
public:
    // What a frame class is: its skin, its cell, its hit-test answer and its
    // default size in design units.
    struct Look
    {
        KVRSkin skin;
        KVRSkinCell cell;
        int hit = GV_HIT_CLIENT;
        KVRSize size;
    };

    ~KVRDlgFrame() override;
    // The window's reset (children destroyed), then the skin released.
    void Release() override;
    int HitTest(int x, int y) override;
    // Nothing, children included, while hidden or while the skin cannot be had.
    void Render() override;

protected:
    // The look outlives the frame (a constant of the class).
    explicit KVRDlgFrame(const Look& look);

    // Every child's Render in children order; the children test their own
    // visible flag. Walked by index: drawing may open or close windows.
    void RenderChildren();
    // A full-window picture without alpha into the releasable cache under the
    // id, shrunk to 512 x 512 on a device whose largest texture is below 1024;
    // the cached texture when present, null when none can be made.
    static GVIRenderTexture* ScreenPicture(const char* id, const std::string& fileName);

    const Look& m_Look;
};

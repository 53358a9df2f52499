#pragma once

#include "engine/gui/GVGUIButton.h"
#include "game/board/KVRILogicLevelButton.h"
#include "game/controls/KVRSize.h"

#include <cstdint>

class GVIRenderTexture;

// The button of one Logic level on the Logic side panel: a miniature of the
// level's target picture (a 10 x 10 grid of coloured 2 x 2 blocks on a small
// background picture), a glow under the pointer, a badge when the level is
// solved and a frame when it is the level being played. It has no background
// of its own and its press shows nothing; pressing, the click sound and the
// click callback are the push button's. It owns its miniature texture.
class KVRButtonLogicSmall : public GVGUIButton, public KVRILogicLevelButton
{
public:
    KVRButtonLogicSmall();
    ~KVRButtonLogicSmall() override;
    // Clears the current and solved flags and drops the miniature, then the
    // push button's reset.
    void Release() override;
    void Render() override;

    static KVRSize GetDefaultSize() { return KVRSize{37, 37}; }

    // Builds the miniature from a level's layout pattern: 100 crystal types
    // (-1 none, 0 .. 7), entry r * 10 + c for row r (row 0 the top) and column
    // c. Without a layout, without a usable background picture (at least 30 x
    // 31, RGB or RGBA) or when the texture cannot be made, the button has no
    // miniature. Types outside -1 .. 7 leave their block empty.
    void SetPreview(const int32_t* layout);
    void SetSolved(int solved) { m_Solved = solved; }
    void SetCurrent(int current) override { m_Current = current; }
    int GetSolved() const { return m_Solved; }
    int GetCurrent() const { return m_Current; }
    GVIRenderTexture* GetPreview() const { return m_Preview; }

private:
    void DropPreview();

    int m_Current = 0;
    int m_Solved = 0;
    GVIRenderTexture* m_Preview = nullptr;
};

#pragma once

#include "engine/gui/GVGUIButton.h"

// A box with a cross that toggles on a completed click and then notifies its
// callback with (check box, 0, 0). Shares the button's press and hover.
class GVGUICheckBox : public GVGUIButton
{
public:
    GVGUICheckBox();
    ~GVGUICheckBox() override;
    // Keeps the checked flag.
    void Release() override;

    int OnLButtonUp(int x, int y) override;
    void Render() override;

    virtual int IsChecked() { return m_Checked; }
    // No callback.
    virtual void SetChecked(int checked) { m_Checked = checked; }

private:
    int m_Checked = 0;
};

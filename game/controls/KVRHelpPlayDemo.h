#pragma once

#include "engine/gui/GVGUIStatic.h"
#include "game/controls/KVRWindowById.h"

#include <string>

// The invisible conductor of a play help page (Quest or Relax), whose windows
// share one prefix of ids ("DLG_HELP_QUEST_", "DLG_HELP_RELAX_"). Three scenes
// loop on clocks of their own: on board 1 a row slides with cursor 1 and a group
// of three bursts (5 s); on board 2 cursor 2 picks up a bonus and bursts a
// crystal with it (5.5 s); on board 3 a group bursts on ice, which breaks and
// flies off (2.5 s). The script runs only from the control's drawing, so it
// stops while the control is hidden; windows are looked up by id at every step
// and a missing one only loses its part.
class KVRHelpPlayDemo : public GVGUIStatic
{
public:
    ~KVRHelpPlayDemo() override;

    // One step; nothing while hidden.
    void Render() override;
    // Every clock grows by the world's frame time, then every scene runs once.
    virtual void RunDemoStep();

    // Seconds into each scene's cycle.
    float t1 = 0.0f;
    float t2 = 0.0f;
    float t3 = 0.0f;

protected:
    explicit KVRHelpPlayDemo(const char* idPrefix);

    static float FrameDelta();
    // The window of this page named by the id's ending, when it is of class T.
    template <typename T>
    T* Find(const char* name) const
    {
        return KVRWindowById<T>(m_Prefix + name);
    }

private:
    void RunSlide(float dt);
    void RunBonus();
    void RunIce();

    std::string m_Prefix;
};

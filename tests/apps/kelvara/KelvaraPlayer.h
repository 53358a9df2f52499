#pragma once

#include "engine/core/GVPoint.h"

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

// A player of the real program for end-to-end tests. Play runs the program
// (RunKelvara, in the current working folder) under a fixed clock that moves
// only from frame to frame, and the script on a thread of its own, in
// lockstep with the message loop: at each frame the loop hands the turn to the
// script and waits until the script hands it back, so the script looks at the
// game world and at the last frame the window showed while nothing moves.
// Everything the script does to the game is an SDL event pushed into the
// window's queue, one a frame (a screen takes a frame's events newest first).
// Every operation answers false once the program has ended or its wait ran
// out, so a script reads as a list of ASSERT_TRUE(player.Step(...)).
// Positions are the GUI's: pixels from the bottom-left corner, y up.
class KVRField;

class KelvaraPlayer
{
public:
    using Script = std::function<void(KelvaraPlayer&)>;

    // Runs the program with the command line and the script beside it; the
    // program's exit code. A script that ends while the program still runs
    // (a failed assertion) gets the window closed after a few frames, and so
    // does a run that takes more than four minutes of real time; Ended() and
    // ClosedByPlayer() tell the cases apart afterwards.
    int Play(const std::string& commandLine, Script script);
    // True when the run had to be ended by closing the window.
    bool ClosedByPlayer() const { return m_ClosedByPlayer; }
    // The real time after which Play closes the window (four minutes unless
    // set before Play; a long run by a bot asks for more).
    void SetRealTimeLimit(int seconds) { m_RealTimeLimitMs = seconds * 1000; }

    // Game time a frame takes: 40 ms (25 frames a second) unless the script
    // says otherwise (a player who waits for the clock lets longer frames go
    // by; 0 stops the clock, so every frame shows the same moment).
    void SetFrameMs(uint32_t ms) { m_FrameMs = ms; }
    // Called on the loop's thread at the start of every frame's turn, while
    // set (a benchmark times the frames without a turn of the script's in
    // each); set and cleared only by the script between its steps.
    void SetFrameWatch(std::function<void()> watch)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_FrameWatch = std::move(watch);
    }
    // Frames nobody looks at need not be drawn: from the first frame on, the
    // software renderer draws the first frame of each screen and each set of
    // windows that show, one frame in oneIn besides, and the last frame when
    // the script looks at it (PixelAt, CountPixels, Snapshot). The game
    // still makes every frame and every draw. Set before Play; 1, the
    // default, draws every frame.
    void DrawWhatIsSeen(int oneIn) { m_DrawnOneIn = oneIn; }

    // Lets the frames go by.
    bool Frames(int count);
    // Frames go by until the condition holds; false after the game seconds.
    bool WaitUntil(const std::function<bool()>& done, float seconds);
    // Frames go by until the program ends by itself; false after the game seconds.
    bool WaitForEnd(float seconds);
    bool Ended();

    // The keyboard: a key pressed and let go, and letters and digits typed
    // (capitals with the left shift held).
    bool Key(SDL_Scancode code);
    bool KeyDown(SDL_Scancode code);
    bool KeyUp(SDL_Scancode code);
    bool Type(const std::string& text);
    // A tap quicker than a frame: the press and the release in one frame.
    bool Tap(SDL_Scancode code);

    // The mouse, moved by relative motion as the hand moves it, until the
    // GUI cursor stands on the point.
    bool MoveTo(GVPoint at);
    bool ButtonDown();
    bool ButtonUp();
    // Waits until the window shows, then points at its middle and clicks.
    bool Click(const std::string& id);
    bool ClickAt(GVPoint at);
    // A click quicker than a frame: pressed and let go in one frame (button 1
    // left, 3 right, SDL's numbers).
    bool QuickClickAt(GVPoint at, Uint8 button = SDL_BUTTON_LEFT);
    bool QuickClick(const std::string& id);
    // Presses at one point, moves in short steps to the other and lets go.
    bool Drag(GVPoint from, GVPoint to);

    // From the start to the main menu as a player gets there: the logo and the
    // loading screen skipped by a key, and on a first start a new player of
    // the name.
    bool ToMainMenu(const std::string& newPlayer);

    // What the player sees. A window shows when it exists and it and all its
    // parents are visible.
    static bool Shows(const std::string& id);
    // No fade covers the screen (and there is a world).
    static bool Settled();
    static GVPoint MiddleOf(const std::string& id);
    // The board at rest: nothing enters, leaves, is dragged, slides or bursts.
    static bool BoardAtRest(const KVRField& board);
    // The middle of a cell of the board, where the hand presses to move it.
    static GVPoint CellCentre(const KVRField& board, int x, int y);
    // The colour of the last frame the game presented at a GUI point, as
    // 0xRRGGBB; 0 outside the window.
    static uint32_t PixelAt(GVPoint at);
    // How many pixels of the rectangle (GUI corner and size) the predicate
    // takes, in the last frame the game presented.
    static int CountPixels(GVPoint corner, GVPoint size, const std::function<bool(uint32_t rgb)>& take);
    // The window's size in pixels; 0, 0 without a window.
    static GVPoint WindowSize();
    // When the environment names a folder in KELVARA_PLAY_FRAMES, the last
    // frame the game presented goes there as name.bmp, for a person to look
    // at.
    static void Snapshot(const std::string& name);

private:
    bool Push(const SDL_Event& event);
    // Both events into the queue before the frame that takes them.
    bool PushTogether(const SDL_Event& first, const SDL_Event& second);
    // Hands the turn back to the loop and waits for the next frame.
    bool NextFrame();
    void OnFrame();
    // Has the device draw the frames DrawWhatIsSeen asks for.
    void WatchWhatIsSeen();
    void RunScript(const Script& script);

    std::mutex m_Mutex;
    std::condition_variable m_Turn;
    bool m_ScriptTurn = false;
    bool m_Ended = false;
    bool m_ScriptDone = false;
    bool m_ClosedByPlayer = false;
    int m_FramesAfterScript = 0;
    int m_DrawnOneIn = 1;
    // What the screen held at the last frame (DrawWhatIsSeen): its screen
    // and the windows that show.
    std::string m_Shown;
    uint32_t m_FrameMs = 40;
    int m_RealTimeLimitMs = 240000;
    std::function<void()> m_FrameWatch;
    // Frames the loop lets go by before the script's next turn.
    int m_Skip = 0;
    // The condition the script waits for, looked at by the loop each frame,
    // the frames left for it and whether it came.
    const std::function<bool()>* m_Until = nullptr;
    int m_UntilFrames = 0;
    bool m_UntilMet = false;
};

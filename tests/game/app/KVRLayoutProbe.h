#pragma once

#include "tests/fakes/RecordingRenderSystem.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class GVFontManager;
class GVGUIManager;
class GVGUIWindow;

// Measures the layout of one drawn frame as a player would judge it: every
// text the recording render system saw, as the rectangle its glyphs cover
// with their outline, must lie inside the window and inside the box it
// belongs to, and must cross no other text and no piece of a help page's
// demonstration.
//
// A text belongs to the window that drew it (a label without a size to the
// window around it), or to a smaller box holding its middle among those the
// data generator drew into the full-window picture on the screen, read from
// the archive member beside the picture ("gui\help_quest_back.boxes"):
// "slot" boxes the game draws a text into, "text" boxes of the words painted
// into the picture, "frame" boxes that a demonstration's flying pieces (the
// whole square of each, as long as it is drawn) and the cursor's captions
// stay inside, and the "glass" inside the page's rim that holds the frames
// ("plate" boxes, the dark plates under the help boards, judge nothing here:
// PictureBox hands them to the tests that ask). A text that a top-level
// window drawn later crosses is hidden by it. Rectangles are GUI pixels:
// bottom-left corner and size, y up.
class KVRLayoutProbe
{
public:
    struct Box
    {
        float x = 0, y = 0, width = 0, height = 0;
        std::string name;
        // 0 for what the screen draws around the GUI; 1 + the index of the
        // top-level window that drew it otherwise.
        int layer = 0;
        // A text a demonstration drew (the cursor's caption): it may stand
        // over the board it shows, never over another text.
        bool demonstration = false;

        bool Holds(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
        bool Contains(const Box& other) const;
        bool Crosses(const Box& other) const;
        float Area() const { return width * height; }
    };

    // Reads the frame's texts and draws the GUI's top-level windows once
    // more, one at a time, to learn which drew which (the world's frame timer
    // is updated first on the unmoved clock, so nothing animates twice).
    KVRLayoutProbe(RecordingRenderSystem& render, GVFontManager& fonts, GVGUIManager& gui, int windowWidth,
                   int windowHeight);

    // The picture stretched over the whole window, whose boxes file lies
    // beside it in the data ("gui\help_logic_back.jpg"), drawn by the
    // top-level window of the id (or by the screen, under the GUI).
    void UsePicture(const std::string& picture, const std::string& drawnBy = "");
    // UsePicture with the background of the help page of the caption ("HELP
    // LOGIC"), drawn by the help dialog.
    void UseHelpPicture(const std::string& page);
    // Texts that scroll into the window and out of it by design (a ticker):
    // they may be cut by its left and right edges.
    void AllowScrolling(const std::set<std::string>& strings) { m_Scrolling = strings; }

    // Every fault of the frame, one line each, named by the screen.
    std::vector<std::string> Faults(const std::string& screen) const;
    // The texts measured: with none, no fault means nothing.
    size_t Measured() const { return m_Texts.size(); }
    // The flying pieces measured.
    size_t PiecesMeasured() const { return m_Pieces.size(); }
    // Where each text reading the string stands that no window drawn later
    // hides, outline included.
    std::vector<Box> Seen(const std::string& text) const;
    // The box of the picture in use that its boxes file lists by the kind
    // and name ("plate", "Logic board"), in pixels; null when it lists none.
    const Box* PictureBox(const std::string& kind, const std::string& name) const;

private:
    static bool Same(const RecordingRenderSystem::Text& a, const RecordingRenderSystem::Text& b);
    // Whether a top-level window drawn after the text crosses it.
    bool Hidden(const Box& text) const;
    // Draws the window again and takes the texts it drew itself, apart from
    // its children's; all it drew, children's included.
    std::vector<RecordingRenderSystem::Text> Collect(GVGUIWindow* window, const Box* parentBox, int layer);
    void AddTexts(const std::vector<RecordingRenderSystem::Text>& texts, int layer, const Box& drawnBy,
                  bool demonstration = false);
    void AddWindowBoxes(GVGUIManager& gui);

    int m_Width, m_Height;
    RecordingRenderSystem& m_Render;
    GVFontManager& m_Fonts;
    GVGUIManager& m_Gui;
    std::vector<Box> m_Texts;
    // The window that drew each text (or the window, for the screen's own).
    std::vector<Box> m_DrawnBy;
    // The pictures' slots and frames, where the texts over them stand.
    std::vector<Box> m_Owners;
    // The top-level windows, by layer: what hides the texts beneath.
    std::vector<Box> m_Covers;
    // What no text may cross: the pictures' own words and the demonstrations.
    std::vector<Box> m_Obstacles;
    // The flying ice pieces as drawn, the frames they stay inside, and the
    // picture's glass the frames stand on.
    std::vector<Box> m_Pieces;
    std::vector<Box> m_Frames;
    std::vector<Box> m_Glass;
    // Every box of the picture, by its kind and name ("plate Logic board").
    std::vector<std::pair<std::string, Box>> m_PictureBoxes;
    std::set<std::string> m_Scrolling;
};

/*
 * Turns the texts recorded for one drawn frame into boxes and checks them against windows, picture
 * boxes and each other. The constructor does the measuring: it copies the frame's texts, renders
 * each visible top-level window again through Collect, and treats whatever the windows did not
 * draw as the screen's own. AddTexts stores the text boxes, and AddWindowBoxes stores what can
 * cover or be overlapped. UsePicture then adds the boxes listed beside a picture, so it has to run
 * before Faults or PictureBox for those boxes to count. Faults only reads the collected lists, and
 * the layer number in each box tells it what lies in front of what.
 */
#include "tests/game/app/KVRLayoutProbe.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/serialize/GVFile.h"
#include "engine/serialize/GVFilesManager.h"
#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRDotsIndicator.h"
#include "game/controls/KVRFieldView.h"
#include "game/controls/KVRHelpCursor.h"
#include "game/controls/KVRHelpIceCube.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

namespace
{
// Faults of a pixel or less come from the design units' truncation, not from
// the layout.
constexpr float kSlack = 1.0f;

// The name comes first, then the corner and the size: a text at 10, 20 that is 50 wide and 22 high
// reads "Play" (10, 20 50 x 22).
std::string Describe(const KVRLayoutProbe::Box& box)
{
    std::ostringstream out;
    out << box.name << " (" << box.x << ", " << box.y << " " << box.width << " x " << box.height << ")";
    return out.str();
}

// The band of a glyph cell, as parts of its height from the bottom, that the
// generated fonts ink: descenders end 3 rows of 32 above the cell's bottom,
// capitals and accents 7 rows below its top. A text is seen in that band of
// its line, whatever the line's height.
constexpr float kInkBottom = 3.0f / 32.0f, kInkTop = 25.0f / 32.0f;

// Collect uses the answer twice: to measure the window's texts against the box passed down from
// its parent instead of its own, and to flag those texts so that Faults compares them with fewer
// obstacles. A window with no width or height counts too, since its own box could hold no text.
bool IsDemonstration(GVGUIWindow* window)
{
    // The dots indicator draws its dots and count around its point, as the
    // cursor draws its caption.
    return dynamic_cast<KVRFieldView*>(window) || dynamic_cast<KVRHelpCursor*>(window) ||
           dynamic_cast<KVRHelpIceCube*>(window) || dynamic_cast<KVRDotsIndicator*>(window) || window->Width() <= 0 ||
           window->Height() <= 0;
}

// A window's own flag is not enough, because it can be set while a window around it is hidden; the
// walk therefore goes up to the root.
bool ShownWithParents(GVGUIWindow* window)
{
    for (GVGUIWindow* w = window; w; w = w->GetParent())
        if (!w->IsVisible())
            return false;
    return true;
}

// Visits parents before their children, at any depth. The visitor cannot stop the descent: when it
// returns early for a hidden window, the children are still visited, so it has to test the
// parents' visibility itself.
template <typename Visit> void EachWindow(const std::vector<GVGUIWindow*>& windows, const Visit& visit)
{
    for (GVGUIWindow* window : windows)
    {
        visit(window);
        if (window->GetChildren())
            EachWindow(*window->GetChildren(), visit);
    }
}
} // namespace

// The inner box may stick out by up to kSlack on each side, so a text starting at x = -0.8 still
// counts as inside a window starting at 0.
bool KVRLayoutProbe::Box::Contains(const Box& other) const
{
    return other.x >= x - kSlack && other.y >= y - kSlack && other.x + other.width <= x + width + kSlack &&
           other.y + other.height <= y + height + kSlack;
}

// The overlap must be more than kSlack in both directions, so boxes that touch or share a single
// pixel column do not cross. Spans 0 to 10 and 9 to 20 overlap by 1 and pass; 0 to 10 and 8 to 20
// overlap by 2 and cross if their heights overlap as well.
bool KVRLayoutProbe::Box::Crosses(const Box& other) const
{
    return std::min(x + width, other.x + other.width) - std::max(x, other.x) > kSlack &&
           std::min(y + height, other.y + other.height) - std::max(y, other.y) > kSlack;
}

KVRLayoutProbe::KVRLayoutProbe(RecordingRenderSystem& render, GVFontManager& fonts, GVGUIManager& gui, int windowWidth,
                               int windowHeight)
    : m_Width(windowWidth), m_Height(windowHeight), m_Render(render), m_Fonts(fonts), m_Gui(gui)
{
    // This copy has to be taken first: Collect clears the recorder before each window it renders,
    // and the frame's texts would be lost.
    const std::vector<RecordingRenderSystem::Text> frame = render.Texts();
    if (g_World)
        g_World->frameTimer.Update();
    std::vector<RecordingRenderSystem::Text> guiTexts;
    const std::vector<GVGUIWindow*> topLevel = gui.GetTopLevelWindows();
    // The layer is the index plus 1, with invisible windows counted. AddWindowBoxes and UsePicture
    // number the windows the same way, and the comparisons of layers depend on all three agreeing.
    for (size_t i = 0; i < topLevel.size(); ++i)
        if (topLevel[i]->IsVisible())
        {
            const std::vector<RecordingRenderSystem::Text> drawn =
                Collect(topLevel[i], nullptr, static_cast<int>(i) + 1);
            guiTexts.insert(guiTexts.end(), drawn.begin(), drawn.end());
        }
    render.ClearCalls();
    // What the screen drew itself, before the GUI (under it) or after it (over
    // it).
    size_t lastOfGui = 0;
    // Each frame text can be claimed once. If the frame holds the same text twice at the same
    // place and the GUI drew it once, one copy stays with the screen.
    std::vector<bool> ofGui(frame.size(), false);
    for (const RecordingRenderSystem::Text& text : guiTexts)
        for (size_t k = 0; k < frame.size(); ++k)
            if (!ofGui[k] && Same(frame[k], text))
            {
                ofGui[k] = true;
                lastOfGui = std::max(lastOfGui, k);
                break;
            }
    std::vector<RecordingRenderSystem::Text> under, over;
    // The last GUI text in the frame divides the rest. With the frame A, G1, B, G2, C, where G1
    // and G2 belong to the GUI, lastOfGui is 3: A and B go under, C goes over. Without any GUI
    // text everything goes under.
    for (size_t k = 0; k < frame.size(); ++k)
        if (!ofGui[k])
            (guiTexts.empty() || k < lastOfGui ? under : over).push_back(frame[k]);
    AddTexts(under, 0, Box{0, 0, static_cast<float>(m_Width), static_cast<float>(m_Height), "the window", 0});
    // This layer is one above the last window's, so no cover can hide these texts.
    AddTexts(over, static_cast<int>(topLevel.size()) + 1,
             Box{0, 0, static_cast<float>(m_Width), static_cast<float>(m_Height), "the window", 0});
    AddWindowBoxes(gui);
}

// The positions are compared exactly, which works only because the second rendering repeats the
// frame. A text that moved in between would match nothing and be taken for the screen's own.
bool KVRLayoutProbe::Same(const RecordingRenderSystem::Text& a, const RecordingRenderSystem::Text& b)
{
    return a.String == b.String && a.Font == b.Font && a.Height == b.Height && a.X == b.X && a.Y == b.Y;
}

// Rendering a window also draws its children, so the window's own texts are found by subtraction:
// everything it drew, less what each visible child draws when rendered alone. The children are
// collected before the parent's texts are stored, and the full list goes back to the caller so
// that it can subtract in turn.
std::vector<RecordingRenderSystem::Text> KVRLayoutProbe::Collect(GVGUIWindow* window, const Box* parentBox, int layer)
{
    m_Render.ClearCalls();
    m_Render.EnableTexturing();
    window->Render();
    const std::vector<RecordingRenderSystem::Text> all = m_Render.Texts();
    // A window without a size (a text label) gives its texts to the nearest
    // window around it that has one.
    const GVPoint at = window->GetScreenPos(nullptr);
    const Box own{static_cast<float>(at.x),
                  static_cast<float>(at.y),
                  static_cast<float>(window->Width()),
                  static_cast<float>(window->Height()),
                  "window " + std::string(window->GetName().c_str()),
                  layer};
    // The parent's box is passed further down unchanged, so nested windows of this kind all end at
    // the nearest ordinary window around them. A top-level window has no parent box and keeps its
    // own. The pointer refers to a local of this call or of a caller, which outlives the recursion
    // below; AddTexts stores a copy.
    const Box* box = IsDemonstration(window) && parentBox ? parentBox : &own;
    std::vector<RecordingRenderSystem::Text> mine = all;
    if (window->GetChildren())
    {
        // Working on a copy of the list keeps the loop valid even if rendering changes the
        // window's children.
        const std::vector<GVGUIWindow*> children = *window->GetChildren();
        for (GVGUIWindow* child : children)
        {
            if (!child->IsVisible())
                continue;
            for (const RecordingRenderSystem::Text& text : Collect(child, box, layer))
            {
                // Only one match is removed for each text of the child, so an identical text that
                // the window drew itself stays in its list.
                const auto it = std::find_if(mine.begin(), mine.end(),
                                             [&](const RecordingRenderSystem::Text& t) { return Same(t, text); });
                if (it != mine.end())
                    mine.erase(it);
            }
        }
    }
    AddTexts(mine, layer, *box, IsDemonstration(window) && parentBox);
    return all;
}

// Merges the copies that make up an outlined text, then appends one box per text. m_Texts and
// m_DrawnBy grow together here, and Faults relies on the same index meaning the same text in both.
void KVRLayoutProbe::AddTexts(const std::vector<RecordingRenderSystem::Text>& texts, int layer, const Box& drawnBy,
                              bool demonstration)
{
    GVFontManager& fonts = m_Fonts;
    // A text with its outline (and shadow) is the same string drawn around
    // its place, each copy a pixel or two off another: one text, as wide as
    // its copies together.
    struct Drawn
    {
        const RecordingRenderSystem::Text* first;
        Box box;
        float left, right, bottom, top; // where the copies were drawn from

        // The distance is measured between the points the copies were drawn from, not between
        // their glyph edges, and the range grows with every copy taken. Copies at x = 100, 102 and
        // 104 therefore become one text, although the first and the last are 4 apart.
        bool Near(const Drawn& other) const
        {
            constexpr float kApart = 2.0f;
            return first->String == other.first->String && first->Font == other.first->Font &&
                   first->Height == other.first->Height && other.left <= right + kApart &&
                   left <= other.right + kApart && other.bottom <= top + kApart && bottom <= other.top + kApart;
        }
        void Take(const Drawn& other)
        {
            left = std::min(left, other.left);
            right = std::max(right, other.right);
            bottom = std::min(bottom, other.bottom);
            top = std::max(top, other.top);
            const float boxRight = std::max(box.x + box.width, other.box.x + other.box.width),
                        boxTop = std::max(box.y + box.height, other.box.y + other.box.height);
            box.x = std::min(box.x, other.box.x);
            box.y = std::min(box.y, other.box.y);
            box.width = boxRight - box.x;
            box.height = boxTop - box.y;
        }
    };
    std::vector<Drawn> drawn;
    for (const RecordingRenderSystem::Text& text : texts)
    {
        // A row of underscores is a rule drawn under a text, not a text.
        if (text.String.find_first_not_of('_') == GVString::npos)
            continue;
        // A text whose font is not known to the manager has no measurable width; it is left out
        // and does not count in Measured.
        GVGUIFont* font = fonts.HasFont(text.Font) ? fonts.GetFont(text.Font) : nullptr;
        if (!font)
            continue;
        // The width depends on the height the text was drawn with, which may differ from the
        // font's present one. The font belongs to the manager, so its height is put back after
        // measuring.
        const int saved = font->GetHeight();
        font->SetHeight(text.Height);
        const float width = static_cast<float>(font->GetTextWidth(text.String.c_str()));
        font->SetHeight(saved);
        const float h = static_cast<float>(text.Height);
        // The box covers only the inked band of the line: a text of height 32 drawn at y = 100
        // gets a box from 103 to 125. The name is the string in quotes, a form that Seen rebuilds
        // and Faults strips again.
        Drawn copy{&text,
                   Box{text.X, text.Y + kInkBottom * h, width, (kInkTop - kInkBottom) * h,
                       "\"" + std::string(text.String.c_str()) + "\"", layer},
                   text.X, text.X, text.Y, text.Y};
        // The copy joins every text it is near, which may join two of them.
        for (size_t k = 0; k < drawn.size();)
            if (drawn[k].Near(copy))
            {
                copy.Take(drawn[k]);
                copy.first = drawn[k].first;
                drawn.erase(drawn.begin() + static_cast<long>(k));
            }
            else
                ++k;
        drawn.push_back(copy);
    }
    for (Drawn& d : drawn)
    {
        d.box.demonstration = demonstration;
        m_Texts.push_back(d.box);
        m_DrawnBy.push_back(drawnBy);
    }
}

// Only the top-level windows become covers, while the boards, pieces and cubes are looked for in
// the whole tree beneath them and carry the layer of the top-level window they belong to.
void KVRLayoutProbe::AddWindowBoxes(GVGUIManager& gui)
{
    const std::vector<GVGUIWindow*>& topLevel = gui.GetTopLevelWindows();
    for (size_t i = 0; i < topLevel.size(); ++i)
    {
        if (!topLevel[i]->IsVisible())
            continue;
        const int layer = static_cast<int>(i) + 1;
        const auto rect = [layer](GVGUIWindow* window, const std::string& name)
        {
            const GVPoint at = window->GetScreenPos(nullptr);
            return Box{static_cast<float>(at.x),
                       static_cast<float>(at.y),
                       static_cast<float>(window->Width()),
                       static_cast<float>(window->Height()),
                       name,
                       layer};
        };
        m_Covers.push_back(rect(topLevel[i], "window " + std::string(topLevel[i]->GetName().c_str())));
        EachWindow({topLevel[i]},
                   [&](GVGUIWindow* window)
                   {
                       if (!ShownWithParents(window))
                           return;
                       const std::string name = window->GetName().c_str();
                       if (auto* view = dynamic_cast<KVRFieldView*>(window))
                       {
                           const GVPoint at = view->GetScreenPos(nullptr);
                           // A board's size comes from its cells: 71 design units each, scaled to
                           // pixels before being multiplied by the columns and rows, so the
                           // rounding of one cell repeats across the board.
                           const float w = static_cast<float>(KVRGameWorld::ScreenScaleX(71));
                           const float h = static_cast<float>(KVRGameWorld::ScreenScaleY(71));
                           m_Obstacles.push_back({static_cast<float>(at.x), static_cast<float>(at.y),
                                                  w * static_cast<float>(view->Columns()),
                                                  h * static_cast<float>(view->Rows()), "board " + name, layer});
                           // Every piece, faded or not, as the square it is drawn.
                           for (const KVRFieldViewEffect& piece : view->Pieces())
                           {
                               // The corners are relative to the view, so its screen position is
                               // added. Taking the smallest and largest coordinates gives the
                               // enclosing upright box whatever order the corners come in.
                               int corners[4][2];
                               KVRFieldView::PieceCorners(piece, corners);
                               int x0 = corners[0][0], x1 = x0, y0 = corners[0][1], y1 = y0;
                               for (const auto& corner : corners)
                               {
                                   x0 = std::min(x0, corner[0]);
                                   x1 = std::max(x1, corner[0]);
                                   y0 = std::min(y0, corner[1]);
                                   y1 = std::max(y1, corner[1]);
                               }
                               m_Pieces.push_back({static_cast<float>(at.x + x0), static_cast<float>(at.y + y0),
                                                   static_cast<float>(x1 - x0), static_cast<float>(y1 - y0),
                                                   "ice piece of " + name, layer});
                           }
                       }
                       else if (dynamic_cast<KVRHelpIceCube*>(window))
                       {
                           // Both the position and the side of 256 units are scaled here, whereas
                           // the board above has only its cell size scaled.
                           const GVPoint at = window->GetScreenPos(nullptr);
                           m_Obstacles.push_back({static_cast<float>(KVRGameWorld::ScreenScaleX(at.x)),
                                                  static_cast<float>(KVRGameWorld::ScreenScaleY(at.y)),
                                                  static_cast<float>(KVRGameWorld::ScreenScaleX(256)),
                                                  static_cast<float>(KVRGameWorld::ScreenScaleY(256)),
                                                  "ice cube " + name, layer});
                       }
                   });
    }
}

// The caption must match exactly; any page other than the two named ones gets the relax picture.
void KVRLayoutProbe::UseHelpPicture(const std::string& page)
{
    UsePicture(page == "HELP LOGIC"   ? "gui\\help_logic_back.jpg"
               : page == "HELP QUEST" ? "gui\\help_quest_back.jpg"
                                      : "gui\\help_relax_back.jpg",
               "DLG_HELP");
}

// The drawing window is looked up by name among the top-level windows. If none has the name, the
// layer stays 0 and the picture lies under the whole GUI; if several do, the last one counts.
// Calls add to the boxes already held, so two pictures can be in use together.
void KVRLayoutProbe::UsePicture(const std::string& picture, const std::string& drawnBy)
{
    int layer = 0;
    const std::vector<GVGUIWindow*>& topLevel = m_Gui.GetTopLevelWindows();
    for (size_t i = 0; i < topLevel.size(); ++i)
        if (topLevel[i]->GetName() == drawnBy)
            layer = static_cast<int>(i) + 1;
    const std::string boxesName = picture.substr(0, picture.rfind('.')) + ".boxes";
    GVFilesManager* files = GetFilesManager();
    std::unique_ptr<SERIALIZE::GVFile> file(files ? files->OpenFile(boxesName, 0) : nullptr);
    if (!file)
    {
        // A picture without its boxes cannot be judged: say so as a fault.
        m_Obstacles.push_back({0, 0, static_cast<float>(m_Width), static_cast<float>(m_Height),
                               "picture " + picture + " without " + boxesName, layer});
        return;
    }
    std::string text;
    char buffer[4096];
    // Only the bytes actually read are appended, since the buffer is not terminated; a result of
    // zero or less ends the loop.
    for (int got; (got = file->Read(buffer, sizeof(buffer))) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    file->Close();
    // Design units of the 1024 x 768 space, which the picture is stretched over.
    const float sx = static_cast<float>(m_Width) / 1024.0f, sy = static_cast<float>(m_Height) / 768.0f;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        // A line holds a kind, four numbers and a name that may contain spaces. In a window of
        // 2048 x 1536, "plate 100 200 300 50 Logic board" becomes a box at 200, 400 of 600 x 100,
        // kept under "plate Logic board". Lines without the kind and four numbers are skipped.
        std::istringstream fields(line);
        std::string kind, name;
        float x = 0, y = 0, w = 0, h = 0;
        if (!(fields >> kind >> x >> y >> w >> h))
            continue;
        std::getline(fields >> std::ws, name);
        // The kind stands between spaces in the box's name, and Faults recognises painted words by
        // finding " text " there. A change to this format has to be made in both places.
        const Box box{x * sx, y * sy, w * sx, h * sy, picture + " " + kind + " " + name, layer};
        m_PictureBoxes.emplace_back(kind + " " + name, box);
        // A frame is both an owner, which texts over it must stay inside, and a frame for the
        // pieces. Kinds not named here are reachable only through PictureBox.
        if (kind == "slot")
            m_Owners.push_back(box);
        else if (kind == "text")
            m_Obstacles.push_back(box);
        else if (kind == "frame")
        {
            m_Owners.push_back(box);
            m_Frames.push_back(box);
        }
        else if (kind == "glass")
            m_Glass.push_back(box);
    }
}

// Crossing is enough: a text counts as hidden as a whole even when the window in front covers only
// part of it.
bool KVRLayoutProbe::Hidden(const Box& text) const
{
    // The player sees the window in front.
    return std::any_of(m_Covers.begin(), m_Covers.end(),
                       [&](const Box& cover) { return cover.layer > text.layer && cover.Crosses(text); });
}

std::vector<KVRLayoutProbe::Box> KVRLayoutProbe::Seen(const std::string& text) const
{
    std::vector<Box> seen;
    for (const Box& box : m_Texts)
        if (box.name == "\"" + text + "\"" && !Hidden(box))
            seen.push_back(box);
    return seen;
}

// The first box with the kind and name wins. The pointer leads into m_PictureBoxes, so a later
// UsePicture that adds boxes can leave it dangling.
const KVRLayoutProbe::Box* KVRLayoutProbe::PictureBox(const std::string& kind, const std::string& name) const
{
    for (const auto& [key, box] : m_PictureBoxes)
        if (key == kind + " " + name)
            return &box;
    return nullptr;
}

std::vector<std::string> KVRLayoutProbe::Faults(const std::string& screen) const
{
    std::vector<std::string> faults;
    const Box window{0, 0, static_cast<float>(m_Width), static_cast<float>(m_Height), "the window"};
    const auto hidden = [this](const Box& text) { return Hidden(text); };
    const auto painted = [](const Box& box) { return box.name.find(" text ") != std::string::npos; };
    for (size_t i = 0; i < m_Texts.size(); ++i)
    {
        const Box& text = m_Texts[i];
        if (hidden(text))
            continue;
        const std::string at = screen + ": text " + Describe(text);
        Box seen = text;
        // The quotes are stripped to compare the bare string. Only the sides are cut: in a window
        // 800 wide, a ticker at x = -30 with width 100 is judged as 0 to 70, while its height must
        // still fit. The overlap checks below use the uncut text.
        if (m_Scrolling.count(text.name.substr(1, text.name.size() - 2)))
        {
            seen.x = std::max(text.x, 0.0f);
            seen.width = std::min(text.x + text.width, window.width) - seen.x;
        }
        // A text outside the window gets this one fault and skips its remaining checks, which
        // would mostly repeat it.
        if (!window.Contains(seen))
        {
            faults.push_back(at + " leaves the window");
            continue;
        }
        // The text belongs to the window that drew it, or to a box of the
        // picture under it that holds its middle when that is smaller.
        const Box* owner = &m_DrawnBy[i];
        const float mx = text.x + 0.5f * text.width, my = text.y + 0.5f * text.height;
        for (const Box& box : m_Owners)
            if (box.layer <= text.layer && box.Holds(mx, my) && box.Area() < owner->Area())
                owner = &box;
        if (!owner->Contains(seen))
            faults.push_back(at + " runs out of " + Describe(*owner));
        // Starting at i + 1 reports each pair once, under the text that was stored first.
        for (size_t j = i + 1; j < m_Texts.size(); ++j)
        {
            const Box& other = m_Texts[j];
            if (text.Crosses(other) && !hidden(other))
                faults.push_back(at + " overlaps text " + Describe(other));
        }
        // An obstacle counts only on the text's layer or below. A demonstration's text may lie
        // over a board or cube, but not over words painted into the picture.
        for (const Box& obstacle : m_Obstacles)
            if (obstacle.layer <= text.layer && (!text.demonstration || painted(obstacle)) && text.Crosses(obstacle))
                faults.push_back(at + " overlaps " + Describe(obstacle));
    }
    // The picture's own words keep clear of the demonstrations.
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        for (size_t j = i + 1; j < m_Obstacles.size(); ++j)
            if ((painted(m_Obstacles[i]) || painted(m_Obstacles[j])) && m_Obstacles[i].Crosses(m_Obstacles[j]))
                faults.push_back(screen + ": " + Describe(m_Obstacles[i]) + " overlaps " + Describe(m_Obstacles[j]));
    // One frame must hold the whole piece. With no frames loaded every piece is a fault, so a
    // screen with flying pieces needs its picture set through UsePicture first.
    for (const Box& piece : m_Pieces)
        if (std::none_of(m_Frames.begin(), m_Frames.end(), [&](const Box& frame) { return frame.Contains(piece); }))
            faults.push_back(screen + ": " + Describe(piece) + " leaves its frame");
    // The demonstrations' frames stand on the page's glass, clear of its rim.
    for (const Box& glass : m_Glass)
        for (const Box& frame : m_Frames)
            if (!glass.Contains(frame))
                faults.push_back(screen + ": " + Describe(frame) + " reaches out of " + Describe(glass));
    return faults;
}

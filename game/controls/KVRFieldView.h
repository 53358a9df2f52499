#pragma once

#include "engine/gui/GVGUIStatic.h"
#include "game/controls/KVRFieldViewCell.h"
#include "game/controls/KVRFieldViewEffect.h"

#include <vector>

class GVIRenderTexture;

// The miniature board of the help pages: a small grid of cells, each with a
// crystal and perhaps a block of ice, drawn with the real board's crystal and
// plate pictures. It has no rules: the help page fills it and the scripted
// demonstrations slide its crystals (wrapping round horizontally), burst them
// and break their ice into spinning, falling, fading pieces. A label only to be
// a GUI window; it shows no text, and its reset leaves the grid and the pieces
// alone. Cells are (column from the left, row from the bottom); indices outside
// the grid are refused. Cell sides are 71 design units, converted to screen
// pixels at every use. Animations advance only while the view is drawn.
class KVRFieldView : public GVGUIStatic
{
public:
    KVRFieldView();
    ~KVRFieldView() override;

    // Resizes to cols columns of rows cells (new cells are empty, kept cells
    // keep their contents; a negative count counts as 0) and puts every crystal
    // back on its slot.
    void SetGrid(int cols, int rows);
    void SetCell(int i, int j, int type, int noIce);
    // Puts the cell's crystal back on its slot.
    void PlaceCell(int i, int j);
    // Moves the cell's crystal by (dx, dy) pixels; one that leaves the grid
    // wholly on the left, or passes its right end, comes in at the other end.
    // The cell, or null outside the grid.
    KVRFieldViewCell* MoveCell(int i, int j, float dx, float dy);
    // Ends a burst (the crystal shows again); nothing for a cell at rest.
    void ResetCellAnim(int i, int j);
    // Starts the cell's burst and breaks off its ice as a flying piece; nothing
    // while it bursts already.
    void ActivateCell(int i, int j);
    // The tray the flying pieces stay inside, in design units of the screen
    // (as the view's own position): a piece fades as it nears the tray's
    // sides and is gone before it would cross one. None set, as built: the
    // pieces fly freely.
    void SetFlightBox(int x0, int y0, int x1, int y1);
    void Render() override;

    int Columns() const { return static_cast<int>(m_Grid.size()); }
    int Rows() const { return m_Grid.empty() ? 0 : static_cast<int>(m_Grid.front().size()); }
    // The cell, or null outside the grid.
    KVRFieldViewCell* Cell(int i, int j);
    const std::vector<KVRFieldViewEffect>& Pieces() const { return m_Pieces; }

    // The cell side in screen pixels.
    static int CellWidth();
    static int CellHeight();
    // The corners of a piece's turned square as it is drawn, in pixels
    // relative to the view, in drawing order.
    static void PieceCorners(const KVRFieldViewEffect& piece, int corners[4][2]);

private:
    void MovePieces(float dt, GVPoint at);
    void RenderIce(GVIRenderTexture* plates, int x, int y);
    void RenderPieces(GVIRenderTexture* plates, int x, int y);
    void RenderCrystals(int x, int y, float dt);

    std::vector<KVRFieldViewEffect> m_Pieces;
    // m_Grid[i][j]: column i, row j.
    std::vector<std::vector<KVRFieldViewCell>> m_Grid;
    // Design units; empty while x1 <= x0.
    int m_FlightBox[4] = {0, 0, 0, 0};
};

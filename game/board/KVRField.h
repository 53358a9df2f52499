#pragma once

#include "game/board/KVRBorderPiece.h"
#include "game/board/KVRFieldMove.h"
#include "game/board/KVRLockAnim.h"
#include "game/board/KVRPopEffect.h"
#include "game/board/KVRScoreUp.h"
#include "game/board/KVRSearchCell.h"
#include "game/board/KVRSnapshotCell.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

class GVParticleSystem;
class KVRFieldItem;
class KVRGameRules;
struct KVRProfile;
struct KVRSavedGame;

// The game board: a 10 x 10 grid of cells (null where there is none) with their
// crystals, the rules of the running game, the drag of a row or column, groups
// and bursting, the per-frame update with falling and refill, the level file,
// the level flow, the move search with its hint, and the level editor's
// commands. Cell (0, 0) is the bottom-left one; cell (x, y) is grid element
// x + (9 - y) * 10. Screen pixels have their origin at the bottom-left, y up.
// The game world owns the one board; the operations marked static reach it
// through g_World. The fields are public: the game application reads them.
class KVRField
{
public:
    KVRField();
    ~KVRField();
    KVRField(const KVRField&) = delete;
    KVRField& operator=(const KVRField&) = delete;

    // Deletes every cell and the bonus-button effect; borders are not rebuilt.
    void Clear();

    // Geometry.
    KVRFieldItem* GetItem(int x, int y) const;
    static int GridIndex(int x, int y) { return x + (9 - y) * 10; }
    // The existing cell under a screen point; false (and -1, -1) when none.
    bool CellFromPoint(int px, int py, int* x, int* y) const;
    int RowRunLeft(int x, int y) const;
    // First missing cell at or right of the drag cell's x in row y, or 10.
    int RowRunEnd(int y) const;
    int ColumnRunBottom(int x, int y) const;
    // First missing cell at or above the drag cell's y in column x, or 10.
    int ColumnRunEnd(int x) const;
    // The number of cells of the drag cell's row run (isRow) or column run.
    int DragRunLength(int isRow) const;
    // The run through any cell, [low, high) along its row (isRow) or its column.
    void RunBounds(int x, int y, int isRow, int* low, int* high) const;
    void SnapRun(int x, int y, int horizontal, int includeCell);
    void SetRunMoving(int x, int y, int horizontal, int dx, int dy);
    // A drag offset in pixels as whole cells along the drag axis; writes the
    // signed count to n and returns it, plus the run length when negative.
    int OffsetToCells(int dx, int dy, int* n) const;
    static void EditFillAllCells();

    // Dragging.
    // Nonzero while a dialog over the board is open that keeps presses off it
    // (in-game menu, options, hint, world map, help and the like).
    static int DialogBlocksPresses();
    void OnMouseDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnMouseUp(int x, int y);
    void TestLocks(int x, int y);
    void CommitRowShift(int x, int y, int n);
    void CommitColumnShift(int x, int y, int n);

    // Groups and bursting.
    void Resolve(int* groups, int* largest, int burst);
    void TakeSnapshot();
    void FloodFill(int c, int r);
    void PopGroup(int c, int r);
    void SpawnLock();

    // The per-frame update.
    void Update();
    void UpdateMatch();
    void UpdateHintTimers();
    void SetGameOver();
    void SetTimeOut();
    void OnNoMoves();

    // The longest level file the format holds: a Quest level with every cell,
    // 4 + 4 + 100 x 9 + 800 bytes.
    static constexpr size_t LevelFileMost = 1708;
    // Level files "Levels\" + name + ".lvl". SaveLevel: 1 only when the new
    // file is in place; 0 leaves the previous file whole. No more than
    // LevelFileMost bytes of a file are read.
    static int SaveLevel(const std::string& name);
    static int LoadLevel(const std::string& name);
    // The file's bytes for the board as it stands, in the world's mode.
    static std::vector<uint8_t> WriteLevelData();
    // Reads a level from bytes; 0, changing nothing, when the bytes are not a
    // whole level of the world's mode. pathForLog names the file in log lines.
    static int ReadLevelData(const std::vector<uint8_t>& bytes, const std::string& pathForLog);
    // The layout pattern (100 crystal types) of a level's bytes, checked as
    // ReadLevelData checks them; 0, leaving layout alone, when the bytes are
    // not a whole level of that mode. Touches no board.
    static int ReadLevelLayout(const std::vector<uint8_t>& bytes, int mode, int32_t* layout);
    // Whether bytes are a whole level of the mode they name; logs nothing.
    static bool IsWholeLevel(const std::string& bytes);

    // Level flow.
    int StartGame(int continueGame, KVRGameRules* gameRules);
    int LoadLevelNumber(int n);
    void LevelComplete();
    void AdvanceLevel();
    void ReleaseTextures();

    // Move search and hint.
    int FindMove(int testOnly);
    void SearchCopyTypes();
    void SearchRunLocks(int x, int y, int* rowLock, int* columnLock) const;
    int SearchRowLeft(int x, int y) const;
    int SearchRowRight(int x, int y) const;
    int SearchColumnBottom(int x, int y) const;
    int SearchColumnTop(int x, int y) const;
    void SearchShiftRow(int x, int y, int s);
    void SearchShiftColumn(int x, int y, int s);
    void SearchFloodFill(int x, int y);

    // Bonuses.
    // Applies a bonus (0..4) at a screen point; 0, changing nothing, when the
    // point is on no cell.
    static int ApplyBonus(int kind, int x, int y);
    // Bonuses 0..3 on the cell at grid row (9 - y) and column x.
    void BonusOneRemove(int row, int column);
    void BonusLineRemove(int row, int column);
    void BonusDynamit(int row, int column);
    void BonusColorBurn(int row, int column);
    void BonusShuffle(int x, int y);
    int RandomBonusKind();
    void StartBonusFly(int kind, int x, int y);
    // A screen point as a position inside the game menu "DLG_GAMEMENU" (the
    // point itself when the menu does not exist).
    static void PointToGameMenu(int x, int y, int* menuX, int* menuY);
    // Starts the flying button's trail, replacing an earlier one; the flying
    // button's Show calls it when its effect flag is set.
    void CreateBonusButtonEffect();
    void UpdateBonusButtonEffect();
    void DeleteBonusButtonEffect();
    void UpdateEffects();
    void ClearEffects();

    // Drawing, through the render system in 2D mode at depth 0. Render draws
    // the layers in order: plates with shards and red bars, crystals, lock
    // animations, borders, the bonus effects, score-ups, the hint and the end
    // picture. The caller has switched texturing on.
    void Render();
    void RenderCells();
    void RenderItems();
    void RenderLockAnims();
    void RenderBorders();
    void RenderScoreUps();
    void RenderHint();
    void RenderEndOverlay();
    // How far above its resting place the board is while it slides in or out,
    // 0 otherwise: frame pieces and resting crystals are placed at the resting
    // board and drawn shifted by it.
    int SlideOffset() const;
    // Rebuilds the frame pieces from the cells; called whenever cells change.
    void RebuildBorders();
    // The frame piece 1..14 at grid corner (i, j), 0..10 each, or 0 for none.
    int PickBorderPiece(int i, int j) const;
    // 1 when the cells around corner (i, j) exist exactly as the pattern says
    // (1 = exists); cells outside the grid count as absent.
    int MatchBorderPattern(int i, int j, int bottomLeft, int bottomRight, int topRight, int topLeft,
                           int piece) const;

    // Level editor commands (screen points in pixels).
    static void EditDeleteAllCells();
    static void EditCreateAllCells();
    static void EditIceDownAll();
    static void EditIceUpAll();
    static void EditSaveLayout();
    static void EditSaveShuffle();
    static void EditLoadLayout();
    static void EditLoadShuffle();
    static void EditRandomizeItems();
    static void EditAddCellAt(int x, int y);
    static void EditRemoveCellAt(int x, int y);
    static void EditIceDownAt(int x, int y);
    static void EditIceUpAt(int x, int y);
    static void EditSetItemAt(int x, int y, int type);
    static void EditClearItemAt(int x, int y);

    // The current profile, or null when none is selected.
    static KVRProfile* CurrentProfile();
    // The current profile's saved-game slot of the world's mode (Quest or
    // Relax); null in Logic or without a profile.
    static KVRSavedGame* CurrentSlot();

    KVRFieldItem* grid[100] = {};
    int32_t layoutPattern[100] = {};
    int32_t shufflePattern[100] = {};
    int32_t designOffsetX = 22;
    int32_t designOffsetY = 20;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    KVRSearchCell searchGrid[100];
    int32_t trialTypes[100] = {};
    int32_t searchCount = 0;
    int32_t searchType = 0;
    std::vector<KVRFieldMove> candidateMoves;
    std::vector<KVRPopEffect> popEffects;
    int32_t shuffling = 0;
    int32_t flyActive = 0;
    float flyTime = 0.0f;
    // Between flights also the target point of the last crystal burst by a group.
    int32_t flyStartX = 0;
    int32_t flyStartY = 0;
    int32_t flyTargetX = 0;
    int32_t flyTargetY = 0;
    int32_t flyCurrentX = 0;
    int32_t flyCurrentY = 0;
    int32_t flyKind = 0;
    // Set by anything that moves or animates an item during a frame.
    int32_t moving = 0;
    // Quest lock chance, 2.5 % per unit.
    int32_t locksSensitivity = 0;
    std::vector<KVRLockAnim> lockAnims;
    int32_t locksBroken = 0;
    GVParticleSystem* bonusButtonEffect = nullptr;
    // Seconds since the level settled on screen.
    float levelTime = 0.0f;
    std::list<GVParticleSystem*> effects;
    KVRGameRules* rules = nullptr;
    int32_t entering = 0;
    int32_t leaving = 0;
    int32_t levelIndex = 0;
    int32_t levelComplete = 0;
    int32_t gameOver = 0;
    int32_t noMoves = 0;
    int32_t timeOut = 0;
    float endTimer = 0.0f;
    std::vector<KVRScoreUp> scoreUps;
    KVRFieldMove hintMove;
    float hintVisibility = 0.0f;
    int32_t hintShown = 0;
    int32_t hintDismissed = 0;
    float hintBlinkTime = 0.0f;
    int32_t hintBlinkPhase = 0;
    int32_t groupSize = 0;
    // Column c = x + 1, row r = y + 1; a border record on every side.
    KVRSnapshotCell snapshot[12][12];
    int32_t groupType = 0;
    int32_t sameType = 0;
    int32_t firstGroupType = 0;
    float dropDelay = 0.0f;
    int32_t dragActive = 0;
    int32_t pressX = 0;
    int32_t pressY = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
    int32_t dragCellX = 0;
    int32_t dragCellY = 0;
    int32_t axisFixed = 0;
    int32_t horizontal = 0;
    // Burst step since the last press or bonus.
    int32_t combo = 0;
    // 1 once the player pressed on the board or spent a bonus in this level:
    // before that the chain being counted is the level's own, and earns no
    // trophy for groups destroyed in one move.
    int32_t playerMoved = 0;
    int32_t rowLocked = 0;
    int32_t columnLocked = 0;
    std::vector<KVRBorderPiece> borderPieces;

    // The moving flag of the previous match-logic pass.
    int32_t previousMoving = 0;
    // Fraction of a pixel of the entering and leaving slides not yet travelled.
    float slideCarry = 0.0f;

private:
    void CommitShift(int x, int y, int n, int horizontal);
    void ReleaseShift(int horizontalBranch);
    void EmptyGrid();
    // area: 0 the mouse point, 1 a line across the screen, 2 the effect's own.
    void BonusTail(const char* sample, const char* effect, int area);
};

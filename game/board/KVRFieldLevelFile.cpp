/*
 * Converts the board to a flat run of bytes and back. The order is the mode, the locks sensitivity
 * in quest mode alone, 100 cells, then the layout and shuffle patterns, and WriteLevelData and
 * ParseLevel must agree on it. Loading parses into a local Level first and copies it to the board
 * only on success, so a bad file leaves the current board as it was. The same parser also serves
 * the callers that only want the layout or a yes or no.
 */
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldContext.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace
{
std::string LevelPath(const std::string& name)
{
    return "Levels\\" + name + ".lvl";
}

// Writes the lowest byte first whatever the machine's own order, matching LevelReader::Int32: 258
// becomes 2, 1, 0, 0.
void PutInt32(std::vector<uint8_t>& out, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(u >> shift));
}

// Reads the fields of a level in order; once the bytes run out every read fails.
class LevelReader
{
public:
    explicit LevelReader(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}

    bool Int32(int32_t* v)
    {
        // The subtraction cannot wrap below zero, because each read checks the size before it
        // advances and m_Pos never passes the end. A failed read leaves both the output and the
        // position unchanged.
        if (m_Bytes.size() - m_Pos < 4)
            return false;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(m_Bytes[m_Pos + static_cast<size_t>(i)]) << (8 * i);
        m_Pos += 4;
        *v = static_cast<int32_t>(u);
        return true;
    }

    bool Byte(uint8_t* v)
    {
        if (m_Pos >= m_Bytes.size())
            return false;
        *v = m_Bytes[m_Pos++];
        return true;
    }

private:
    // Held by reference, so the bytes must outlive the reader.
    const std::vector<uint8_t>& m_Bytes;
    size_t m_Pos = 0;
};

// The defaults describe a hole in the board, and a cell marked absent in the bytes keeps them.
struct LevelCell
{
    bool present = false;
    int32_t ice = 0;
    int32_t type = -1;
};

struct Level
{
    int32_t locksSensitivity = 0;
    std::array<LevelCell, 100> cells;
    int32_t layout[100] = {};
    int32_t shuffle[100] = {};
};

// The whole level or nothing: a board is only touched once the file is known to
// be complete and every value is one the board can show.
bool ParseLevel(const std::vector<uint8_t>& bytes, int mode, Level* level, const char** fault)
{
    LevelReader reader(bytes);
    int32_t fileMode = 0;
    if (!reader.Int32(&fileMode))
    {
        *fault = "it ends before its mode";
        return false;
    }
    // The mode must match before anything else is read, since it decides whether four bytes of
    // locks sensitivity follow. With the wrong mode every later field would be read from the wrong
    // place.
    if (fileMode != mode)
    {
        *fault = "its mode is not the game's mode";
        return false;
    }
    if (mode == KVR_MODE_QUEST && !reader.Int32(&level->locksSensitivity))
    {
        *fault = "it ends before its locks sensitivity";
        return false;
    }
    for (LevelCell& cell : level->cells)
    {
        uint8_t present = 0;
        if (!reader.Byte(&present))
        {
            *fault = "it ends inside its cells";
            return false;
        }
        // A hole takes one byte and a present cell nine: the flag, the ice and the type. A board
        // of holes is therefore 4 + 100 + 800 = 904 bytes long outside quest mode.
        if (!present)
            continue;
        cell.present = true;
        if (!reader.Int32(&cell.ice) || !reader.Int32(&cell.type))
        {
            *fault = "it ends inside its cells";
            return false;
        }
        if (cell.ice < 0 || cell.ice > 3)
        {
            *fault = "a cell has an ice level outside 0..3";
            return false;
        }
        if (cell.type < -1 || cell.type > 7)
        {
            *fault = "a cell has a crystal type outside -1..7";
            return false;
        }
    }
    // Both patterns have a value for each of the 100 cells, holes included, so their length does
    // not depend on the shape of the board.
    for (int32_t* pattern : {level->layout, level->shuffle})
        for (int k = 0; k < 100; ++k)
        {
            if (!reader.Int32(&pattern[k]))
            {
                *fault = "it ends inside its patterns";
                return false;
            }
            if (pattern[k] < -1 || pattern[k] > 7)
            {
                *fault = "a pattern holds a crystal type outside -1..7";
                return false;
            }
        }
    return true;
}
}

// Returns an empty vector when there is no board. SaveLevel checks for the board first, so that
// case does not end in an empty file.
std::vector<uint8_t> KVRField::WriteLevelData()
{
    std::vector<uint8_t> out;
    const KVRField* board = KVRFieldContext::Board();
    if (!board)
        return out;
    const int mode = KVRFieldContext::Mode();
    PutInt32(out, mode);
    if (mode == KVR_MODE_QUEST)
        PutInt32(out, board->locksSensitivity);
    for (const KVRFieldItem* item : board->grid)
    {
        if (!item)
        {
            out.push_back(0);
            continue;
        }
        out.push_back(1);
        PutInt32(out, item->ice);
        PutInt32(out, item->type);
    }
    for (int32_t v : board->layoutPattern)
        PutInt32(out, v);
    for (int32_t v : board->shufflePattern)
        PutInt32(out, v);
    return out;
}

int KVRField::SaveLevel(const std::string& name)
{
    if (!KVRFieldContext::Board())
    {
        errno = EINVAL; // the editor's log line gives errno as the reason
        return 0;
    }
    return FieldHost().WriteFile(LevelPath(name), WriteLevelData()) ? 1 : 0;
}

int KVRField::LoadLevel(const std::string& name)
{
    const std::string path = LevelPath(name);
    std::vector<uint8_t> bytes;
    if (!FieldHost().ReadFile(path, &bytes, LevelFileMost))
        return 0;
    return ReadLevelData(bytes, path);
}

// The caller's array must have room for 100 values. It is written only after the whole level has
// parsed, so on a return of 0 it keeps its old contents.
int KVRField::ReadLevelLayout(const std::vector<uint8_t>& bytes, int mode, int32_t* layout)
{
    Level level;
    const char* fault = "";
    if (!ParseLevel(bytes, mode, &level, &fault))
        return 0;
    std::memcpy(layout, level.layout, sizeof level.layout);
    return 1;
}

bool KVRField::IsWholeLevel(const std::string& bytes)
{
    const std::vector<uint8_t> level(bytes.begin(), bytes.end());
    LevelReader reader(level);
    int32_t mode = 0;
    Level parsed;
    const char* fault = "";
    // The mode is taken from the bytes themselves and passed back in, so the mode comparison
    // cannot fail here and only the rest of the level is judged.
    return reader.Int32(&mode) && ParseLevel(level, mode, &parsed, &fault);
}

int KVRField::ReadLevelData(const std::vector<uint8_t>& bytes, const std::string& pathForLog)
{
    KVRField* board = KVRFieldContext::Board();
    if (!board)
        return 0;
    const int mode = KVRFieldContext::Mode();
    Level level;
    const char* fault = "";
    if (!ParseLevel(bytes, mode, &level, &fault))
    {
        GetLog()->Error("Level %s not loaded: %s.", pathForLog.c_str(), fault);
        return 0;
    }

    // Outside quest mode the bytes carry no sensitivity, so the board keeps the value it had.
    if (mode == KVR_MODE_QUEST)
        board->locksSensitivity = level.locksSensitivity;
    board->EmptyGrid();
    // Without a rules object the stored crystals are kept. When the rules drop them, the cells
    // still come in with their ice but start empty.
    const int dropCrystals = board->rules && board->rules->DropsStoredCrystals();
    for (int k = 0; k < 100; ++k)
    {
        const LevelCell& cell = level.cells[static_cast<size_t>(k)];
        if (!cell.present)
            continue;
        // Index k counts rows from the top while y counts from the bottom, so k = 37 makes cell
        // (7, 6).
        KVRFieldItem* item = new KVRFieldItem(k % 10, 9 - k / 10);
        board->grid[k] = item;
        item->ice = cell.ice;
        item->type = dropCrystals ? -1 : cell.type;
    }
    std::memcpy(board->layoutPattern, level.layout, sizeof level.layout);
    std::memcpy(board->shufflePattern, level.shuffle, sizeof level.shuffle);
    board->RebuildBorders();

    if (mode == KVR_MODE_LOGIC)
    {
        // A logic level starts from its shuffle pattern, which replaces the types set from the
        // cells above.
        for (int k = 0; k < 100; ++k)
            if (board->grid[k])
                board->grid[k]->type = board->shufflePattern[k];
        for (int button = 1; button <= 5; ++button)
            FieldHost().SetLogicButtonCurrent(button, 0);
        // The second modulo keeps a negative index in range: levelIndex 7 selects button 3, and -1
        // selects button 5.
        FieldHost().SetLogicButtonCurrent((board->levelIndex % 5 + 5) % 5 + 1, 1);
        const KVRProfile* profile = CurrentProfile();
        if (!g_LevelEditorMode && profile && board->levelIndex >= 0 && board->levelIndex < 100 &&
            profile->logicSolved[board->levelIndex] && g_World)
            g_World->Dialog_LogicSolved_Show();
    }
    // UpdateMatch resolves no groups until levelTime has passed half a second, so zeroing it gives
    // the new board a pause. Clearing playerMoved keeps the opening cascade from earning combo
    // trophies.
    board->levelTime = 0.0f;
    board->hintShown = 0;
    board->playerMoved = 0;
    return 1;
}

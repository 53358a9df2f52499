/*
 * Runs a real board inside a fake world whose host functions write into one shared record. A test
 * lays out cells as text, drives the board with frames or mouse drags, and then reads back the
 * cell types or the record. The record is static, so the fixture's constructor clears it before it
 * installs the host and creates the board.
 */
#include "tests/game/board/BoardTestKit.h"

#include "engine/core/GVCRandom.h"

#include <algorithm>

int BoardHostRecord::Count(const std::string& sample) const
{
    return static_cast<int>(std::count(samples.begin(), samples.end(), sample));
}

BoardHostRecord& HostRecord()
{
    static BoardHostRecord record;
    return record;
}

namespace
{
KVRFieldHost RecordingHost()
{
    // Starting from the default host keeps every function that is not replaced below at its
    // default.
    KVRFieldHost h = DefaultFieldHost();
    h.PlaySample = [](const std::string& key) { HostRecord().samples.push_back(key); };
    h.WindowExists = [](const std::string& id) { return HostRecord().windows.count(id) ? 1 : 0; };
    h.SetLogicButtonCurrent = [](int button, int current) { HostRecord().logicButtons[button] = current; };
    h.GetCursor = [](int* x, int* y) {
        *x = HostRecord().cursorX;
        *y = HostRecord().cursorY;
    };
    h.IsKeyDown = [](uint8_t code) { return HostRecord().keysDown.count(code) ? 0x80 : 0; };
    h.ReadFile = [](const std::string& path, std::vector<uint8_t>* bytes, size_t most) {
        auto it = HostRecord().files.find(path);
        if (it == HostRecord().files.end())
            return 0;
        // Copies no more than the caller's limit: a 10-byte file read with a limit of 4 gives its
        // first 4 bytes.
        bytes->assign(it->second.begin(), it->second.begin() + std::min(most, it->second.size()));
        return 1;
    };
    h.WriteFile = [](const std::string& path, const std::vector<uint8_t>& bytes) {
        HostRecord().files[path] = bytes;
        return 1;
    };
    return h;
}
}

BoardTest::BoardTest() : clock(1000)
{
    HostRecord() = BoardHostRecord{};
    FieldHost() = RecordingHost();
    settings.Width = 1024;
    settings.Height = 768;
    services.Set(&settings);
    GVCSrand(1);
    board = std::make_unique<KVRField>();
    world->field = board.get();
    world->profiles.push_back(KVRProfile{});
    world->currentProfile = 0;
    world->frameTimer.Start();
    board->designOffsetX = 34;
    board->designOffsetY = 34;
    board->originX = KVRGameWorld::ScreenScaleX(34);
    board->originY = KVRGameWorld::ScreenScaleY(34);
    board->cellWidth = KVRGameWorld::ScreenScaleX(71);
    board->cellHeight = KVRGameWorld::ScreenScaleY(71);
    SetMode(KVR_MODE_QUEST);
}

BoardTest::~BoardTest()
{
    // The world must let go of the board before it is destroyed, or its field pointer would
    // dangle.
    world->field = nullptr;
    board.reset();
}

void BoardTest::SetMode(int mode, int levelEditor)
{
    world->gameMode = mode;
    board->rules = KVRGameRules::ForMode(mode, levelEditor);
}

void BoardTest::SetBoard(const std::vector<std::string>& rows)
{
    KVRField::EditDeleteAllCells();
    const int count = static_cast<int>(rows.size());
    for (int i = 0; i < count; ++i)
    {
        // Text runs from the top down and rows from the bottom up: of three lines, the first
        // becomes y = 2 and the last y = 0.
        const int y = count - 1 - i;
        const std::string& row = rows[static_cast<size_t>(i)];
        for (int x = 0; x < static_cast<int>(row.size()) && x < 10; ++x)
        {
            const char c = row[static_cast<size_t>(x)];
            if (c == '.')
                continue;
            auto* item = new KVRFieldItem(x, y);
            // '_' becomes type -1 and a digit its value, so '3' gives 3. Other characters are not
            // checked.
            item->type = c == '_' ? -1 : c - '0';
            board->grid[KVRField::GridIndex(x, y)] = item;
        }
    }
    // Puts the level time past the 0.6 that Resting() asks for, so a fresh board can count as
    // resting after its first frame.
    board->levelTime = 1.0f;
}

std::string BoardTest::Types(int rows) const
{
    std::string text;
    for (int y = rows - 1; y >= 0; --y)
    {
        for (int x = 0; x < 10; ++x)
        {
            const KVRFieldItem* item = board->GetItem(x, y);
            text += !item ? '.' : item->type < 0 ? '_' : static_cast<char>('0' + item->type);
        }
        if (y > 0)
            text += '\n';
    }
    return text;
}

void BoardTest::Frame(uint32_t ms)
{
    clock.AdvanceMs(ms);
    // The timer has to see the moved clock before the board updates, or the board would work with
    // the previous frame's time.
    world->frameTimer.Update();
    board->Update();
}

bool BoardTest::Resting() const
{
    if (board->moving || board->entering || board->leaving || board->levelTime <= 0.6f)
        return false;
    for (const KVRFieldItem* item : board->grid)
        if (item && item->state != 0)
            return false;
    return true;
}

bool BoardTest::RunUntilRest(uint32_t frameMs, uint32_t limitMs)
{
    // At least one frame runs before the first check when the limit is above 0. The last frame may
    // pass the limit: 100 ms frames with a limit of 250 run up to three times, 300 ms in all. The
    // frame length must not be 0, or t would never grow.
    for (uint32_t t = 0; t < limitMs; t += frameMs)
    {
        Frame(frameMs);
        if (Resting())
            return true;
    }
    return false;
}

void BoardTest::Drag(int fromX, int fromY, int toX, int toY, int steps)
{
    board->OnMouseDown(fromX, fromY);
    // Multiplying before dividing keeps the integer steps even and ends exactly on the target: 0
    // to 10 in 8 steps gives 1, 2, 3, 5, 6, 7, 8, 10.
    for (int i = 1; i <= steps; ++i)
        board->OnMouseMove(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    board->OnMouseUp(toX, toY);
}

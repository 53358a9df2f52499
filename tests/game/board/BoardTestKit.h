#pragma once

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldHost.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/FakeGameWorld.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What the board did to the world around it during a test.
struct BoardHostRecord
{
    std::vector<std::string> samples;
    std::set<std::string> windows;
    std::map<std::string, std::vector<uint8_t>> files;
    std::map<int, int> logicButtons;
    std::set<uint8_t> keysDown;
    int cursorX = -1;
    int cursorY = -1;

    int Count(const std::string& sample) const;
};

BoardHostRecord& HostRecord();

// A board inside a fake world on a 1024 x 768 window, with a profile, a fixed
// clock and the C generator back at its start. Boards are written as text, top
// row first: '.' no cell, '_' a cell without a crystal, '0'..'7' a crystal.
// The text's last line is row 0; shorter lines leave holes on the right.
class BoardTest : public ::testing::Test
{
protected:
    BoardTest();
    ~BoardTest() override;

    // Replaces the board's cells; ice and locks start at 0.
    void SetBoard(const std::vector<std::string>& rows);
    // Sets the mode in the world and the board's rules (play or editor).
    void SetMode(int mode, int levelEditor = 0);
    // The types as text in SetBoard's form, as many rows as given.
    std::string Types(int rows) const;
    KVRFieldItem* Item(int x, int y) const { return board->GetItem(x, y); }
    int CenterX(int x) const { return x * board->cellWidth + board->originX + board->cellWidth / 2; }
    int CenterY(int y) const { return y * board->cellHeight + board->originY + board->cellHeight / 2; }
    // One frame of the given length: the world timer ticks, the board updates.
    void Frame(uint32_t ms);
    // No item moves or is held, the board does not slide, and it has been
    // settled long enough for the match logic to have run.
    bool Resting() const;
    // Frames until the board is resting, at most limitMs.
    bool RunUntilRest(uint32_t frameMs, uint32_t limitMs);
    // A press at one screen point, moves in steps to another, and a release.
    void Drag(int fromX, int fromY, int toX, int toY, int steps = 8);
    KVRProfile& Profile() { return world->profiles[0]; }

    FakeClock clock;
    ServiceOverride services;
    GVEngineSettings settings;
    KVRScopedFieldHost host;
    FakeGameWorldScope world;
    std::unique_ptr<KVRField> board;
};

// The high-score table: its file "Data\Scores.dat", the insertion of a Quest
// score and the dialog that lists it.
#include "game/app/KVRGameWorldScores.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/core/GVStdFile.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/serialize/GVFilesManager.h"
#include "engine/serialize/GVHostPath.h"
#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRDlgScores.h"
#include "game/controls/KVRSkinDraw.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace
{
// Read and written with C streams on disk: the scores are never taken from an
// archive. A save the data folder refuses goes to the working folder (a
// read-only install), and the copy written last is the one read.
constexpr const char* kDataFolder = "Data\\";
constexpr const char* kScoresName = "Scores.dat";
constexpr size_t kRecordBytes = 24;
constexpr size_t kRecordCount = 10;
constexpr size_t kFileBytes = kRecordBytes * kRecordCount;

void SetName(KVRScoreRecord& record, const std::string& name)
{
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name - 1));
}

void FillDefaults(KVRScoreTable& table)
{
    for (size_t i = 0; i < kRecordCount; ++i)
    {
        table.records[i].score = static_cast<int32_t>(1000 * i);
        SetName(table.records[i], "Anonymous");
    }
}

// The file's bytes: each record's score little-endian, then its 20 name bytes.
std::string TableBytes(const KVRScoreTable& table)
{
    std::string bytes(kFileBytes, '\0');
    for (size_t i = 0; i < kRecordCount; ++i)
    {
        const uint32_t score = static_cast<uint32_t>(table.records[i].score);
        for (size_t b = 0; b < 4; ++b)
            bytes[kRecordBytes * i + b] = static_cast<char>((score >> (8 * b)) & 0xff);
        std::memcpy(&bytes[kRecordBytes * i + 4], table.records[i].name, sizeof table.records[i].name);
    }
    return bytes;
}

// Whole records from the front of the bytes; the rest stay cleared. A name
// without its terminator keeps its first 19 characters.
void ReadRecords(KVRScoreTable& table, const unsigned char* bytes, size_t size)
{
    for (KVRScoreRecord& record : table.records)
        record = KVRScoreRecord{};
    for (size_t i = 0; i < kRecordCount && kRecordBytes * (i + 1) <= size; ++i)
    {
        const unsigned char* at = bytes + kRecordBytes * i;
        uint32_t score = 0;
        for (size_t b = 0; b < 4; ++b)
            score |= static_cast<uint32_t>(at[b]) << (8 * b);
        table.records[i].score = static_cast<int32_t>(score);
        std::memcpy(table.records[i].name, at + 4, sizeof table.records[i].name);
        table.records[i].name[sizeof table.records[i].name - 1] = '\0';
    }
}

// Written beside the file and renamed over it only when every byte reached the
// disk, so a failed write keeps the old table. A damaged table is kept aside before the first write over it, and one that
// cannot be kept is not written over. Logs a failure with its reason.
bool WriteTable(const KVRScoreTable& table, std::string& damaged)
{
    if (!damaged.empty())
    {
        if (GVFilesManager::KeepDamagedCopy(damaged).empty())
            return false;
        damaged.clear();
    }
    const std::string bytes = TableBytes(table);
    // The reason belongs to the copy tried last, the working folder's when
    // the data folder refused the file.
    GVString failed;
    const int error = GVFilesManager::SaveFile(kDataFolder, kScoresName, bytes.data(), bytes.size(), &failed);
    if (error != 0)
        GetLog()->Error("Can't create file %s: %s.", failed.c_str(), std::strerror(error));
    return error == 0;
}
}

void KVRGameWorld::Scores_Load()
{
    const GVString name = GVFilesManager::SavedCopy(kDataFolder, kScoresName);
    const GVString host = SERIALIZE::ToHostPath(name);
    struct stat status = {};
    const bool found = stat(host.c_str(), &status) == 0;
    if (!found && errno == ENOENT)
    {
        FillDefaults(scores);
        WriteTable(scores, scoresDamaged);
        return;
    }
    // Something is there but cannot be read as a file: it may still hold a
    // player's scores, so it is left alone and the game plays on the defaults.
    unsigned char bytes[kFileBytes + 1] = {};
    size_t size = 0;
    GVStdFilePtr file(found && S_ISREG(status.st_mode) ? std::fopen(host.c_str(), "rb") : nullptr);
    if (file)
        size = std::fread(bytes, 1, sizeof bytes, file.get());
    if (!file || std::ferror(file.get()))
    {
        GetLog()->Error("Can't read file %s; the scores are not saved this time.", name.c_str());
        scoresUnreadable = 1;
        FillDefaults(scores);
        return;
    }
    if (size < kFileBytes)
    {
        GetLog()->Warning("The file %s holds %d of its %d bytes; the missing scores are empty.", name.c_str(),
                          static_cast<int>(size), static_cast<int>(kFileBytes));
        scoresDamaged = host;
    }
    ReadRecords(scores, bytes, size);
    // Insertion takes the table to be in ascending order.
    Scores_Sort();
}

void KVRGameWorld::Scores_Sort()
{
    bool swapped = true;
    while (swapped)
    {
        swapped = false;
        for (size_t i = 0; i + 1 < kRecordCount; ++i)
            if (scores.records[i].score > scores.records[i + 1].score)
            {
                std::swap(scores.records[i], scores.records[i + 1]);
                swapped = true;
            }
    }
}

int KVRGameWorld::Scores_Add(int score)
{
    scores.lastPlace = -1;
    if (score <= scores.records[0].score)
        return 0;
    int below = 0;
    for (int j = 0; j < static_cast<int>(kRecordCount); ++j)
        if (scores.records[j].score < score)
            below = j;
    scores.lastPlace = 9 - below;
    scores.records[0].score = score;
    const bool hasProfile = currentProfile >= 0 && currentProfile < static_cast<int>(profiles.size());
    SetName(scores.records[0], hasProfile ? profiles[static_cast<size_t>(currentProfile)].name : std::string());
    Scores_Sort();
    // A table that could not be read may still hold the player's scores.
    if (!scoresUnreadable)
        WriteTable(scores, scoresDamaged);
    return 1;
}

namespace
{
// The name column's room, in design units: from the names' left end to the
// scores', less a gap.
constexpr int kNameColumn = 265 - 65 - 12;

// A name too wide for its column at the table's height (sixteen W's) is drawn
// lower, on the same baseline as its score.
void FitName(GVGUIStatic& name, int room)
{
    GVFontManager* fonts = GetFontManager();
    GVGUIFont* font = fonts && fonts->HasFont(name.GetFontName()) ? fonts->GetFont(name.GetFontName()) : nullptr;
    if (!font)
        return;
    const int height = name.GetFontHeight();
    const int fitted = KVRSkinDraw::FittingHeight(*font, name.GetCaption().c_str(), height, room);
    if (fitted == height)
        return;
    name.SetFontHeight(fitted);
    // The baseline lies a quarter of the line above its bottom.
    name.Move(0, (height - fitted) / 4);
}
}

void KVRGameWorld::Dialog_Scores_Show()
{
    KVRDlgScores* frame = Dialog_Open<KVRDlgScores>("DLG_SCORES", "SCORES", 1);
    if (!frame)
        return;
    const GVColor yellow(255, 255, 0, 255);
    const GVColor white(255, 255, 255, 255);
    for (int i = 0; i < static_cast<int>(kRecordCount); ++i)
    {
        const KVRScoreRecord& record = scores.records[9 - i];
        const GVColor color = i == scores.lastPlace ? yellow : white;
        const int y = 400 - 28 * i;
        if (GVGUIStatic* name = Control_CreateText(frame, "DLG_NAME_STR" + std::to_string(i), record.name, 65, y, 28))
        {
            name->SetTextColor(color);
            FitName(*name, ScaleX(kNameColumn));
        }
        if (GVGUIStatic* value =
                Control_CreateText(frame, "DLG_SCORE_STR" + std::to_string(i), std::to_string(record.score), 265, y, 28))
            value->SetTextColor(color);
    }
    Control_CreateButtonSmall(frame, "DLG_SCORES_BTN_OK", "OK", 155, 64, OnScoresOk);
    Dialog_Center(frame);
}

void KVRGameWorld::Dialog_Scores_Close()
{
    if (!Dialog_IsOpen("DLG_SCORES"))
        return;
    Dialog_Close("DLG_SCORES", KVRDlgScores::ReleaseSkin);
    scores.lastPlace = -1;
}

int OnScoresOk(GVGUIWindow*, int, int)
{
    if (g_World)
        g_World->Dialog_Scores_Close();
    return 1;
}

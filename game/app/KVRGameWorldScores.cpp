// The high-score table: its file "Data\Scores.dat", the insertion of a Quest
// score and the dialog that lists it.
#include "game/app/KVRGameWorldScores.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/serialize/GVFilesManager.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRGameWorldOptionsDialog.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRDlgScores.h"
#include "game/controls/KVRSkinDraw.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace
{
// Read and written through the files manager's saved files, on disk only: the
// scores are never taken from an archive.
constexpr const char* kDataFolder = "Data\\";
constexpr const char* kScoresName = "Scores.dat";
constexpr size_t kRecordBytes = 24;
constexpr size_t kRecordCount = 10;
constexpr size_t kFileBytes = kRecordBytes * kRecordCount;

// A table of ten records is whole; the reader takes the whole records at
// its front.
SERIALIZE::GVSavedWorth ScoresWorth(const std::string& bytes)
{
    if (bytes.size() >= kFileBytes)
        return SERIALIZE::GVSavedWorth::Whole;
    return bytes.size() >= kRecordBytes ? SERIALIZE::GVSavedWorth::Part : SERIALIZE::GVSavedWorth::Nothing;
}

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

// Written beside the file and put in place only when every byte reached the
// disk, so a failed write keeps the old table; a damaged or unread table is
// kept aside first. Logs a failure with its reason.
bool WriteTable(const KVRScoreTable& table)
{
    const std::string bytes = TableBytes(table);
    GVString failed;
    const int error = GVFilesManager::SaveFile(kDataFolder, kScoresName, bytes.data(), bytes.size(), &failed,
                                               ScoresWorth);
    if (error != 0)
        GetLog()->Error("Can't create file %s: %s.", failed.c_str(), std::strerror(error));
    return error == 0;
}
}

void KVRGameWorld::Scores_Load()
{
    // One byte more than a table tells a longer file from a whole one.
    const GVFilesManager::SavedFile file =
        GVFilesManager::ReadSavedFile(kDataFolder, kScoresName, kFileBytes + 1, ScoresWorth);
    if (file.Result == GVFilesManager::SavedRead::Missing)
    {
        // A failure is only logged: the defaults hold no player's score, so
        // there is nothing to tell and nothing to write again later.
        FillDefaults(scores);
        WriteTable(scores);
        return;
    }
    if (!file.UnreadableName.empty())
        GetLog()->Error("Can't read file %s: %s; no save of the scores writes over it.", file.UnreadableName.c_str(),
                        std::strerror(file.Error));
    // Something is there but cannot be read as a file: it may still hold a
    // player's scores, so the game plays on the defaults and no save writes
    // over it (a file is kept aside, a folder left as it is).
    if (file.Result == GVFilesManager::SavedRead::Unreadable)
    {
        FillDefaults(scores);
        return;
    }
    const size_t size = file.Bytes.size();
    if (size < kFileBytes)
    {
        GetLog()->Warning("The file %s holds %d of its %d bytes; the missing scores are empty.", file.Name.c_str(),
                          static_cast<int>(size), static_cast<int>(kFileBytes));
        GVFilesManager::NoteDamaged(file.HostPath);
    }
    ReadRecords(scores, reinterpret_cast<const unsigned char*>(file.Bytes.data()), size);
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
    scoresSaveFailing = WriteTable(scores) ? 0 : 1;
    return 1;
}

int KVRGameWorld::Scores_SaveAgain()
{
    if (scoresSaveFailing)
        scoresSaveFailing = WriteTable(scores) ? 0 : 1;
    return scoresSaveFailing ? 0 : 1;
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

void KVRGameWorld::Dialog_ScoreNotSaved_Show()
{
    Dialog_Information_Show("SCORE NOT SAVED", "THE HIGH SCORE WAS NOT SAVED.", "THE DISK IS FULL OR THE",
                            "FOLDER CANNOT BE WRITTEN.", OnInformationOk);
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

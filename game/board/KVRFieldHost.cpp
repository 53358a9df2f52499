#include "game/board/KVRFieldHost.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVSoundManager.h"
#include "engine/serialize/GVFile.h"
#include "engine/serialize/GVFilesManager.h"
#include "game/board/KVRField.h"
#include "game/board/KVRILogicLevelButton.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>

namespace
{
// A sample that failed to play once is not asked for again: the sound manager
// logs every failed call, and a missing sample would fill the log.
void ManagerSample(const std::string& key)
{
    static std::set<std::string> failed;
    if (failed.count(key))
        return;
    if (!GetSoundManager()->PlaySample(key))
        failed.insert(key);
}

GVGUIWindow* ManagerFindWindow(const std::string& id)
{
    GVGUIManager* gui = GetGUIManager();
    return gui ? gui->GetWindow(id) : nullptr;
}

int ManagerWindowExists(const std::string& id)
{
    return ManagerFindWindow(id) ? 1 : 0;
}

void ManagerShowWindow(const std::string& id, int visible)
{
    if (GVGUIWindow* window = ManagerFindWindow(id))
    {
        if (visible)
            window->Show();
        else
            window->Hide();
    }
}

void ManagerMoveWindow(const std::string& id, int x, int y)
{
    if (GVGUIWindow* window = ManagerFindWindow(id))
        window->SetPos(x, y);
}

int ManagerWindowRect(const std::string& id, int* x, int* y, int* width, int* height)
{
    GVGUIWindow* window = ManagerFindWindow(id);
    if (!window)
        return 0;
    const GVPoint at = window->GetScreenPos(nullptr);
    const GVPoint size = window->GetSize(nullptr);
    *x = at.x;
    *y = at.y;
    *width = size.x;
    *height = size.y;
    return 1;
}

// A panel without that button (or a window of another kind under its id) has
// no frame to switch.
void ManagerLogicButtonCurrent(int button, int current)
{
    auto* levelButton = dynamic_cast<KVRILogicLevelButton*>(
        ManagerFindWindow("DLG_GAMEMENULOGIC_SMALLBTN" + std::to_string(button)));
    if (levelButton)
        levelButton->SetCurrent(current);
}

// Without a GUI manager there is no cursor, and no cell is hovered.
void ManagerCursor(int* x, int* y)
{
    GVGUIManager* gui = GetGUIManager();
    const GVPoint at = gui ? gui->GetMousePos(nullptr) : GVPoint{-1, -1};
    *x = at.x;
    *y = at.y;
}

int InputKeyDown(uint8_t scanCode)
{
    GVIInput* input = GetInput();
    return input ? input->IsKeyDown(scanCode) : 0;
}

// A level is one record: whole, or nothing of it.
SERIALIZE::GVSavedWorth LevelWorth(const std::string& bytes)
{
    return KVRField::IsWholeLevel(bytes) ? SERIALIZE::GVSavedWorth::Whole : SERIALIZE::GVSavedWorth::Nothing;
}

int ManagerReadFile(const std::string& path, std::vector<uint8_t>* bytes, size_t most)
{
    GVFilesManager* files = GetFilesManager();
    if (!files)
        return 0;
    const GVFilesManager::SavedFile file = files->ReadFile(path, most, LevelWorth);
    if (file.Result != GVFilesManager::SavedRead::Read)
        return 0;
    // A file longer than its format holds is read no further than that, so
    // a huge file costs no more than a whole one.
    if (file.Size > static_cast<int64_t>(most))
        GetLog()->Warning("%s is %lld bytes long, more than the %zu bytes its format holds; only those are read.",
                          path.c_str(), static_cast<long long>(file.Size), most);
    bytes->assign(file.Bytes.begin(), file.Bytes.end());
    return 1;
}

int ManagerWriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    GVFilesManager* files = GetFilesManager();
    if (!files)
    {
        errno = ENOENT; // the caller's log line gives errno: there is nowhere to write
        return 0;
    }
    // errno keeps the reason for the caller's log line.
    errno = GVFilesManager::SaveFile(files->GetSearchPath(), path, bytes.data(), bytes.size(), nullptr, LevelWorth);
    return errno == 0 ? 1 : 0;
}
}

KVRFieldHost DefaultFieldHost()
{
    return KVRFieldHost{ManagerSample, ManagerWindowExists, ManagerFindWindow, ManagerShowWindow,
                        ManagerMoveWindow, ManagerWindowRect, ManagerLogicButtonCurrent, ManagerCursor,
                        InputKeyDown, ManagerReadFile, ManagerWriteFile};
}

KVRFieldHost& FieldHost()
{
    static KVRFieldHost host = DefaultFieldHost();
    return host;
}

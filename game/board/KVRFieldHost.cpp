#include "game/board/KVRFieldHost.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVServices.h"
#include "engine/media/GVSoundManager.h"
#include "engine/serialize/GVFilesManager.h"

#include <memory>
#include <set>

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

int NoWindow(const std::string&)
{
    return 0;
}

GVGUIWindow* FindNoWindow(const std::string&)
{
    return nullptr;
}

void ShowNoWindow(const std::string&, int) {}

void MoveNoWindow(const std::string&, int, int) {}

int NoWindowRect(const std::string&, int*, int*, int*, int*)
{
    return 0;
}

void NoLogicButton(int, int) {}

// Without a GUI cursor no cell is hovered.
void NoCursor(int* x, int* y)
{
    *x = -1;
    *y = -1;
}

int InputKeyDown(uint8_t scanCode)
{
    GVIInput* input = GetInput();
    return input ? input->IsKeyDown(scanCode) : 0;
}

struct FileCloser
{
    void operator()(SERIALIZE::GVFile* file) const
    {
        file->Close();
        delete file;
    }
};
using FileHandle = std::unique_ptr<SERIALIZE::GVFile, FileCloser>;

int ManagerReadFile(const std::string& path, std::vector<uint8_t>* bytes)
{
    GVFilesManager* files = GetFilesManager();
    if (!files)
        return 0;
    FileHandle file(files->OpenFile(path, GV_FILE_READ));
    if (!file)
        return 0;
    bytes->clear();
    uint8_t chunk[4096];
    for (int n = file->Read(chunk, sizeof chunk); n > 0; n = file->Read(chunk, sizeof chunk))
        bytes->insert(bytes->end(), chunk, chunk + n);
    return 1;
}

int ManagerWriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    GVFilesManager* files = GetFilesManager();
    if (!files)
        return 0;
    FileHandle file(files->OpenFile(path, GV_FILE_WRITE));
    if (!file)
        return 0;
    file->Write(bytes.data(), static_cast<int>(bytes.size()));
    return 1;
}
}

KVRFieldHost DefaultFieldHost()
{
    return KVRFieldHost{ManagerSample, NoWindow, FindNoWindow, ShowNoWindow,    MoveNoWindow,    NoWindowRect,
                        NoLogicButton, NoCursor, InputKeyDown, ManagerReadFile, ManagerWriteFile};
}

KVRFieldHost& FieldHost()
{
    static KVRFieldHost host = DefaultFieldHost();
    return host;
}

// The executable: makes sure it is the one copy on its game folder and that
// the folder holds the game's data, makes the global services in their
// order, registers the platform classes and runs the engine's entry point
// with the command line.
#include "apps/kelvara/KelvaraFolderLock.h"
#include "apps/kelvara/KelvaraServices.h"

#include "engine/core/GVEngineMain.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/serialize/GVHostPath.h"
#include "engine/serialize/zip/GVZipReader.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
// The words after the program's name, joined by blanks, as the engine reads them.
std::string JoinArguments(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

std::string WorkingFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string(".") : folder.string();
}

// A start that cannot go on says why where a player looks: the terminal and
// the log.
void ReportStartFailure(GVLog& log, const std::string& text)
{
    log.Error("%s", text.c_str());
    std::fprintf(stderr, "kelvara: %s\n", text.c_str());
}

// The page of a start that was refused: the folder's own syslog.html belongs
// to the copy that runs there and is left alone.
constexpr const char* kRefusedLogFile = "syslog_refused.html";

void RefuseTheStart(const KelvaraFolderLock& lock)
{
    // The data folder may be held from another game folder whose Data/ leads
    // to the same place: its own path, with the links resolved, tells which.
    std::string text = "Can't start: " +
                       (lock.DataFolderInUse() ? "the data folder " + lock.DataFolderPath()
                                               : "the game folder " + WorkingFolder()) +
                       " is in use by another copy of the game";
    if (lock.OwnerProcess() > 0)
        text += " (process " + std::to_string(lock.OwnerProcess()) + ")";
    text += "; end that one first.";
    GVLog log;
    log.Open(kRefusedLogFile);
    if (!lock.Note().empty())
        log.Warning("%s", lock.Note().c_str());
    ReportStartFailure(log, text);
}

// The game's pictures, fonts and levels, which the build packs into one archive.
constexpr const char* kArchive = "Data\\kelvara.zip";

// Every start reads the data folder and the archive inside it. Without them
// (an empty folder, a copy that stopped early) the game would open a window
// that never gets past a black screen. Why the start cannot go on, or empty.
std::string WhatTheDataLacks()
{
    std::error_code error;
    if (!std::filesystem::is_directory(SERIALIZE::ToHostPath("Data"), error))
        return "Can't start: the data folder Data was not found in the working folder " + WorkingFolder() + ".";
    const GVString archive = SERIALIZE::ToHostPath(kArchive);
    if (!std::filesystem::exists(archive, error))
        return std::string("Can't start: the game's archive ") + kArchive + " was not found in the working folder " +
               WorkingFolder() + ".";
    // Only its directory is read here; the files manager indexes it later.
    SERIALIZE::GVZipReader reader;
    if (!reader.OpenFile(archive))
        return std::string("Can't start: the game's archive ") + kArchive + " in the working folder " +
               WorkingFolder() + " can't be read as a zip archive (cut short, damaged or not readable).";
    return "";
}

// The page the engine core opens for a run; a start without its data writes
// it itself.
constexpr const char* kLogFile = "syslog.html";
}

int main(int argc, char** argv)
{
    // Before anything opens a file of the folder: a second copy would empty
    // the first one's log and save its own progress over the other's.
    KelvaraFolderLock lock;
    const KelvaraFolderLock::State folder = lock.Take(SERIALIZE::ToHostPath(KelvaraFolderLock::DataFolderName));
    if (folder == KelvaraFolderLock::State::InUse)
    {
        RefuseTheStart(lock);
        return 1;
    }
    // Before the services, which measure the processor and open the display:
    // a start that cannot go on ends at once.
    const std::string lacking = WhatTheDataLacks();
    if (!lacking.empty())
    {
        GVLog log;
        log.Open(kLogFile);
        if (!lock.Note().empty())
            log.Warning("%s", lock.Note().c_str());
        ReportStartFailure(log, lacking);
        return 1;
    }
    KelvaraServices services;
    if (!lock.Note().empty())
        GetLog()->Warning("%s", lock.Note().c_str());
    if (folder == KelvaraFolderLock::State::Unlocked)
        GetLog()->Warning("Can't lock the game folder (%s): a second copy started here would %s.",
                          lock.Reason().c_str(),
                          lock.DataFolderHeld() ? "be refused only by the lock on its data folder" : "not be refused");
    if (!lock.DataReason().empty())
        GetLog()->Warning("Can't lock the data folder %s (%s): a second copy whose Data/ leads there from another "
                          "game folder would not be refused.",
                          KelvaraFolderLock::DataFolderName, lock.DataReason().c_str());
    KelvaraServices::RegisterPlatformClasses();
    GVEngineStartup startup;
    startup.CommandLine = JoinArguments(argc, argv);
    services.FillStartup(startup);
    return WinMain(startup);
}

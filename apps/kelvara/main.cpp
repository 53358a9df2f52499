// The executable: makes the global services in their order, registers the
// platform classes and runs the engine's entry point with the command line.
#include "apps/kelvara/KelvaraServices.h"

#include "engine/core/GVEngineMain.h"

#include <string>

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
}

int main(int argc, char** argv)
{
    KelvaraServices services;
    KelvaraServices::RegisterPlatformClasses();
    GVEngineStartup startup;
    startup.CommandLine = JoinArguments(argc, argv);
    services.FillStartup(startup);
    return WinMain(startup);
}

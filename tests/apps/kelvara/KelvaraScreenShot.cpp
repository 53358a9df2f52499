// Run by the full-screen test under a virtual X display of its own: the real
// program with the words given, on the display's own video driver, under the
// scripted player's fixed clock and a fixed random seed, up to the loading
// screen's finished picture; then the whole screen as the X server shows it
// goes to a PNG file (ImageMagick's import). Exit code 0 once it is taken.
// Usage: kv_kelvara_screen_shot <picture.png> [game words...]
#include "engine/core/GVLog.h"
#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "game/app/KVRGameWorld.h"
#include "tests/apps/kelvara/KelvaraPlayer.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string picture = argv[1];
    std::string words;
    for (int i = 2; i < argc; ++i)
        words += std::string(i > 2 ? " " : "") + argv[i];
    // The test's environment names the dummy driver, which shows nothing.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The snow on the screen falls the same way in every run.
    GVMath::EngineGeneratorSeed(1, 0);

    bool taken = false;
    KelvaraPlayer player;
    player.Play(words, [&](KelvaraPlayer& p) {
        if (!p.WaitUntil([] { return g_World && g_World->screenState == KVR_SCREEN_LOADING && g_World->loaded == 1; },
                         60.0f))
            return;
        // The frame the window shows waits for the script: the screen stands still.
        if (!p.Frames(5))
            return;
        taken = std::system(("import -window root " + picture).c_str()) == 0;
    });
    delete GetLog();
    return taken ? 0 : 1;
}

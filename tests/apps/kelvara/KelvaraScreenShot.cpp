// Run by the full-screen test under a virtual X display of its own: the real
// program with the words given, on the display's own video driver, under the
// scripted player's fixed clock and a fixed random seed. The whole screen as
// the X server shows it goes to PNG files in the folder (ImageMagick's
// import): "loading.png" once the loading screen's picture is finished;
// "pointing.png" in the main menu, a first start's player made, with the
// mouse moved by the hand onto OPTIONS; "answered.png" once the click there
// has opened the options dialog. Exit code 0 once all three are taken.
// Usage: kv_kelvara_screen_shot <folder> [game words...]
#include "engine/core/GVLog.h"
#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "game/app/KVRGameWorld.h"
#include "tests/apps/kelvara/KelvaraPlayer.h"

#include <cstdlib>
#include <string>

namespace
{
bool TakeScreen(const std::string& folder, const char* name)
{
    return std::system(("import -window root " + folder + "/" + name).c_str()) == 0;
}
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string folder = argv[1];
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
        if (!p.Frames(5) || !TakeScreen(folder, "loading.png"))
            return;

        if (!p.Key(SDL_SCANCODE_SPACE) ||
            !p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && KelvaraPlayer::Settled(); },
                         10.0f))
            return;
        if (KelvaraPlayer::Shows("DLG_PROFILE_NEW") && !(p.Type("PLAYER") && p.Key(SDL_SCANCODE_RETURN)))
            return;
        const char* const button = "DLG_MAINMENU_BTN_OPTIONS";
        if (!p.WaitUntil([&] { return KelvaraPlayer::Shows(button) && KelvaraPlayer::Settled(); }, 10.0f) ||
            !p.MoveTo(KelvaraPlayer::MiddleOf(button)) || !p.Frames(5) || !TakeScreen(folder, "pointing.png"))
            return;

        if (!p.ButtonDown() || !p.ButtonUp() ||
            !p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_OPTIONS") && KelvaraPlayer::Settled(); }, 5.0f) ||
            !p.Frames(5) || !TakeScreen(folder, "answered.png"))
            return;
        taken = true;
    });
    delete GetLog();
    return taken ? 0 : 1;
}

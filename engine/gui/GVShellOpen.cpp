/*
 * Hands a link to the desktop by starting xdg-open as a separate process. GVShellOpen checks the
 * target's prefix, then calls the opener held in g_Opener, which is DesktopOpen until another one
 * is installed.
 */
#include "engine/gui/GVShellOpen.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

extern char** environ;

namespace
{
void DesktopOpen(const GVString& target)
{
    char program[] = "xdg-open";
    // argv takes pointers to non-const char, so the target is copied into a writable string.
    GVString argument = target;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
    {
        GetLog()->Warning("Can't open %s.", target.c_str());
        return;
    }
    // The handler may run for as long as it likes; reap it off the game's thread.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
}

GVShellOpener g_Opener = DesktopOpen;

bool StartsWithNoCase(const GVString& text, const char* prefix)
{
    // Only the text is lowered, so the prefix must be given in lower case. A text shorter than the
    // prefix fails the size test before it is indexed.
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}
}

bool GVIsOpenableTarget(const GVString& target)
{
    return StartsWithNoCase(target, "http://") || StartsWithNoCase(target, "https://") ||
           StartsWithNoCase(target, "mailto:");
}

bool GVShellOpen(const GVString& target)
{
    if (!GVIsOpenableTarget(target))
    {
        GetLog()->Warning("Hyperlink target %s is not opened: only http, https and mailto links are.", target.c_str());
        return false;
    }
    g_Opener(target);
    return true;
}

GVShellOpener GVSetShellOpener(GVShellOpener opener)
{
    const GVShellOpener previous = g_Opener;
    g_Opener = opener ? opener : DesktopOpen;
    return previous;
}

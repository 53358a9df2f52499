#pragma once

#include "engine/core/GVString.h"

// Opens a hyperlink's target with the desktop's handler. Only http, https and
// mailto targets are opened; the handler is started without a shell, so the
// text can never run as a command. Tests install their own opener.
using GVShellOpener = void (*)(const GVString& target);

// True when the target is opened (or handed to the installed opener).
bool GVShellOpen(const GVString& target);

// Whether a target may be opened at all.
bool GVIsOpenableTarget(const GVString& target);

// Installs an opener; null puts the desktop's back. Returns the previous one.
GVShellOpener GVSetShellOpener(GVShellOpener opener);

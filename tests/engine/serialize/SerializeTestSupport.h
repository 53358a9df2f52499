#pragma once

#include "tests/fakes/LogCapture.h"

#include <string>

// How often the log page written so far holds the text.
inline int CountInLog(const LogCapture& log, const std::string& needle)
{
    const std::string page = log.Page();
    int count = 0;
    for (size_t at = page.find(needle); at != std::string::npos; at = page.find(needle, at + 1))
        ++count;
    return count;
}

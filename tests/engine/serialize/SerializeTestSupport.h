#pragma once

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// An open log page installed as the service while it lives, for tests that
// check log lines. Create it after the test's TempWorkingDirectory.
class CapturedLog
{
public:
    CapturedLog()
    {
        m_Log.Open("syslog.html");
        GVServices().Log = &m_Log;
    }
    // The page as written so far.
    std::string Text() const
    {
        std::ifstream in("syslog.html", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    int Count(const std::string& needle) const
    {
        const std::string text = Text();
        int count = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++count;
        return count;
    }

private:
    GVScopedServices m_Scope;
    GVLog m_Log;
};

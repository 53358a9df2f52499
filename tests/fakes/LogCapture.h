#pragma once

#include "engine/core/GVLog.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fakes/TempWorkingDirectory.h"

#include <string>
#include <vector>

// An open log page in a temporary working directory, installed behind
// GetLog() while it lives, for tests that check the lines a service logs.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The page written so far.
    std::string Page() const;
    // Whether the page holds the text (a message as logged, without its
    // time stamp).
    bool Contains(const std::string& text) const;
    // The page's lines, each as written but without its time stamp, so that
    // two runs' pages compare equal.
    std::vector<std::string> Lines() const;
    const TempWorkingDirectory& Directory() const { return m_Directory; }

private:
    TempWorkingDirectory m_Directory;
    ServiceOverride m_Services;
    GVLog m_Log;
};

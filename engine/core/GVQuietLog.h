#pragma once

#include "engine/core/GVLog.h"

#include <memory>

// While one lives on a thread, GetLog() on that thread answers a log that
// writes nothing and only counts the entries it is given. For work done off
// the main thread, as the log page is not shared between threads: work that
// would have logged is thrown away and done again where its lines belong.
class GVQuietLog
{
public:
    GVQuietLog();
    ~GVQuietLog();
    GVQuietLog(const GVQuietLog&) = delete;
    GVQuietLog& operator=(const GVQuietLog&) = delete;

    // The entries (lines, tables, cells) given since this one began.
    int GetEntryCount() const;

    // The innermost quiet log living on the calling thread, or null.
    static GVLog* Current();

private:
    class Counter;
    std::unique_ptr<Counter> m_Counter;
    GVLog* m_Outer = nullptr;
};

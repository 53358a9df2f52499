/*
 * Swaps a counting log in for the calling thread through a thread-local pointer to the innermost
 * one. The constructor saves the pointer it replaces and the destructor puts it back, so nested
 * objects must end in reverse order, on the thread that made them.
 */
#include "engine/core/GVQuietLog.h"

namespace
{
thread_local GVLog* t_Current = nullptr;
}

// A page never opened: the base writes nothing, every entry only counts.
class GVQuietLog::Counter final : public GVLog
{
public:
    void Message(const char*, ...) override { ++Entries; }
    void Info(const char*, ...) override { ++Entries; }
    void Warning(const char*, ...) override { ++Entries; }
    void Error(const char*, ...) override { ++Entries; }
    void BeginTable(const char*) override { ++Entries; }
    void Cell(const char*, ...) override { ++Entries; }
    void CellInfo(const char*, ...) override { ++Entries; }
    void CellWarning(const char*, ...) override { ++Entries; }
    void CellError(const char*, ...) override { ++Entries; }

    // Entries given to a nested quiet log are not added to the outer one's count.
    int Entries = 0;
};

GVQuietLog::GVQuietLog() : m_Counter(std::make_unique<Counter>()), m_Outer(t_Current)
{
    t_Current = m_Counter.get();
}

GVQuietLog::~GVQuietLog()
{
    t_Current = m_Outer;
}

int GVQuietLog::GetEntryCount() const
{
    return m_Counter->Entries;
}

GVLog* GVQuietLog::Current()
{
    return t_Current;
}

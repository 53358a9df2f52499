#pragma once

#include "engine/core/GVObject.h"
#include "engine/core/GVString.h"

#include <cstdarg>
#include <cstdio>

// The program's diagnostic log, an HTML page ("syslog.html"). Every line is
// flushed as soon as it is written, so the page is complete up to the last line
// even after a crash; its closing part is written only by Close, which the
// program never calls. Formatted texts are cut at 259 characters; they are
// written unchanged (no HTML escaping).
class GVLog : public GVObject
{
public:
    ~GVLog() override;
    void Release() override;

    // Closes the open page (with its closing part), creates the file anew and
    // writes the page header. 0 when the file cannot be created.
    virtual int Open(const GVString& fileName);
    virtual void Close();

    virtual void Message(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual void Info(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual void Warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // A message line with the title, then the opening of a two-level table.
    virtual void BeginTable(const char* title);
    virtual void EndTable();
    virtual void BeginRow();
    virtual void EndRow();
    virtual void Cell(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual void CellInfo(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual void CellWarning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual void CellError(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool IsOpen() const { return m_File != nullptr; }

private:
    void WriteLine(const char* colorAndPrefix, const char* format, va_list args);
    void WriteCell(const char* color, const char* format, va_list args);
    void WriteFixed(const char* text);

    FILE* m_File = nullptr;
};

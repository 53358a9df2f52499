#pragma once

#include "engine/core/GVObject.h"
#include "engine/core/GVString.h"

#include <cstdarg>
#include <cstdio>

// The program's diagnostic log, an HTML page ("syslog.html"). Every line is
// flushed as soon as it is written, so the page is complete up to the last line
// even after a crash; its closing part is written only by Close, which the
// program never calls. Formatted texts are cut at 259 characters; they are
// written unchanged (no HTML escaping). A line the page cannot take (it could
// not be created, or a write failed: a full disk, a file size limit) goes to
// standard error as plain text instead, after a note, once, saying that the
// page cannot be written and why, so nothing logged is lost unseen.
class GVLog : public GVObject
{
public:
    ~GVLog() override;
    void Release() override;

    // Closes the open page (with its closing part), creates the file anew and
    // writes the page header. A symbolic link, a second name of another file
    // or a FIFO in the file's place is replaced by the page, never written
    // through, and the page's first line says so. 0 when the file cannot be
    // created; the lines then go to standard error until the next Open or
    // Close.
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
    void WriteLine(const char* color, const char* prefix, const char* format, va_list args);
    void WriteCell(const char* color, const char* format, va_list args);
    void WriteFixed(const char* text);
    // Flushes the page; false (the error cleared for the next line) when the
    // text did not reach the file, and then, the first time for the page,
    // standard error says that the lines it misses follow there.
    bool Flush();

    FILE* m_File = nullptr;
    GVString m_FileName;
    // Open failed: the lines go to standard error.
    bool m_Unwritable = false;
    // A write of the page failed, and standard error was told.
    bool m_Missing = false;
};

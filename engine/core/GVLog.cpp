#include "engine/core/GVLog.h"

#include "engine/core/GVClock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace
{
// What stands at name when it is not a plain file of its own, for the log.
std::string PlantedInPlace(const char* name)
{
    struct stat status{};
    if (lstat(name, &status) != 0)
        return "";
    if (S_ISLNK(status.st_mode))
    {
        char target[512] = {};
        const ssize_t n = readlink(name, target, sizeof target - 1);
        return std::string("a symbolic link") + (n > 0 ? std::string(" to ") + target : std::string());
    }
    if (S_ISREG(status.st_mode))
        return status.st_nlink > 1 ? "a second name (a hard link) of another file" : "";
    return "not a plain file";
}

// The page's file, emptied or made anew, never written through what was
// planted in its place: a symbolic link, a second name of a file elsewhere or
// a FIFO is replaced by a new file and what it led to is left as it was, so
// the log goes on working where the player looks for it. Null, with errno,
// when no file can be had; *replaced then, or on success, says what was
// replaced.
std::FILE* CreatePage(const char* name, std::string* replaced)
{
    // O_NONBLOCK: a FIFO in the page's place must not hold the start.
    int fd = open(name, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd >= 0)
    {
        struct stat status{};
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1)
        {
            std::FILE* file = ftruncate(fd, 0) == 0 ? fdopen(fd, "w+") : nullptr;
            if (!file)
                close(fd);
            return file;
        }
        close(fd);
    }
    else if (errno != ELOOP)
        return nullptr;
    *replaced = PlantedInPlace(name);
    if (replaced->empty())
    {
        errno = EEXIST;
        return nullptr;
    }
    // Unlinking removes the link or the name itself, never what it leads to;
    // O_EXCL fails rather than follow one planted again in between.
    if (unlink(name) != 0)
        return nullptr;
    fd = open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "w+");
    if (!file)
        close(fd);
    return file;
}

// Formatted texts are built in a buffer of this size: at most 259 characters.
constexpr size_t kTextBufferSize = 260;

// The page's fixed texts, as they appear in the file.
const char* const kPageHeader[] = {
    "<html>\n",
    "<head>\n",
    "<title>Log File</title>\n",
    "<meta http-equiv='Content-Type' content='text/html; charset=windows-1251'>\n",
    "<style type=text/css>\n",
    ".windowbg\n", "{\n", "font-size: 11px;\n", "color: #000000;\n",
    "font-family: verdana, arial, helvetica, serif;\n", "background-color: #dee7ef;\n", "}\n",
    ".windowbg2\n", "{", "font-size: 12px;\n", "color: #000000;\n",
    "font-family: verdana, arial, helvetica, serif;\n", "background-color: #f8f8f8;\n", "}\n",
    ".bordercolor\n", "{\n", "font-size: 12px;\n",
    "font-family: verdana, arial, helvetica, serif;\n", "background-color: #6394bd;\n", "}\n",
    ".imagerow\n", "{\n", "background-color: #E4EAF2;\n", "color: #004C75;\n", "font-size: 10px;\n",
    "font-family: verdana, arial, helvetica, serif;\n", "}\n",
    ".head1\n", "{\n", "background-color: #000000;\n", "}\n",
    "</style>\n",
    "</head>\n",
    "<body>\n",
    "<Table class=bordercolor border=0 cellpadding=0 cellspacing=1 width=100% align=center bgcolor=#6394bd>\n",
    "<tr><td class=bordercolor2 height=18>&nbsp;LOG FILE</td></tr>\n",
    "<tr><td>",
    "<table cellspacing=0 cellpadding=4 width=100% align=center border=0 class=windowbg2>\n",
    "<tr><td>\n",
    "<Table class=bordercolor2 border=0 cellpadding=0 cellspacing=1 width=99% align=center bgcolor=#6394bd>\n",
    "<tr><td>\n",
    "<table cellspacing=0 cellpadding=4 align=center width=100% border=0 class=windowbg>\n",
    "<tr><td>\n",
};

const char* const kPageFooter[] = {
    "</td></tr>\n", "</table>\n", "</td></tr>\n", "</Table>\n", "</td></tr>\n",
    "</table>\n", "</td></tr>\n", "</Table>\n", "</body>\n", "</html>\n",
};

const char* const kMessageColor = "#000000";
const char* const kInfoColor = "#0099FF";
const char* const kWarningColor = "#FF6600";
const char* const kErrorColor = "#FF0000";
}

GVLog::~GVLog()
{
    Close();
}

void GVLog::Release()
{
    Close();
}

int GVLog::Open(const GVString& fileName)
{
    Close();
    m_FileName = fileName;
    std::string replaced;
    m_File = CreatePage(fileName.c_str(), &replaced);
    m_Unwritable = m_File == nullptr;
    if (!m_File)
    {
        const int error = errno;
        const std::string reason = replaced.empty() ? std::strerror(error)
                                                    : "it is " + replaced + ", which can't be replaced: " +
                                                          std::strerror(error);
        std::fprintf(stderr, "The log file %s cannot be written (%s); its lines follow here.\n", fileName.c_str(),
                     reason.c_str());
        return 0;
    }
    for (const char* text : kPageHeader)
        WriteFixed(text);
    Flush();
    if (!replaced.empty())
        Warning("The log file %s was %s: replaced by this page; what it led to is left as it was.", fileName.c_str(),
                replaced.c_str());
    return 1;
}

void GVLog::Close()
{
    m_Unwritable = false;
    m_Missing = false;
    if (!m_File)
        return;
    for (const char* text : kPageFooter)
        WriteFixed(text);
    std::fflush(m_File);
    std::fclose(m_File);
    m_File = nullptr;
}

void GVLog::WriteFixed(const char* text)
{
    std::fputs(text, m_File);
}

bool GVLog::Flush()
{
    errno = 0;
    const bool written = std::fflush(m_File) == 0 && !std::ferror(m_File);
    // Without errno the write that failed was an earlier fputs's, which left
    // only the error flag behind.
    const std::string reason = errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : std::string();
    std::clearerr(m_File);
    // Said once, where the first line went missing: at the header, or when
    // the disk fills in the middle of a run.
    if (!written && !m_Missing)
    {
        m_Missing = true;
        std::fprintf(stderr, "The log file %s cannot be written%s; the lines it misses follow here.\n",
                     m_FileName.c_str(), reason.c_str());
    }
    return written;
}

void GVLog::WriteLine(const char* color, const char* prefix, const char* format, va_list args)
{
    if ((!m_File && !m_Unwritable) || !format)
        return;
    const GVSystemTime now = GVGetLocalTime();
    char text[kTextBufferSize];
    std::vsnprintf(text, sizeof text, format, args);
    if (m_File)
    {
        std::fprintf(m_File, "<font color = #999999>[%d:%d:%d] - </font><font color = %s><b>%s%s</b></font><br>\n",
                     now.Hour, now.Minute, now.Second, color, prefix, text);
        if (Flush())
            return;
    }
    std::fprintf(stderr, "[%d:%d:%d] %s%s\n", now.Hour, now.Minute, now.Second, prefix, text);
}

void GVLog::WriteCell(const char* color, const char* format, va_list args)
{
    if ((!m_File && !m_Unwritable) || !format)
        return;
    char text[kTextBufferSize];
    std::vsnprintf(text, sizeof text, format, args);
    if (m_File)
    {
        std::fprintf(m_File, "<td valign=top><font color = %s><b>%s</b></font><br></td>\n", color, text);
        if (Flush())
            return;
    }
    std::fprintf(stderr, "    %s\n", text);
}

#define GV_LOG_FORWARD(writer, ...)        \
    va_list args;                          \
    va_start(args, format);                \
    writer(__VA_ARGS__, format, args);     \
    va_end(args)

void GVLog::Message(const char* format, ...) { GV_LOG_FORWARD(WriteLine, kMessageColor, ""); }
void GVLog::Info(const char* format, ...) { GV_LOG_FORWARD(WriteLine, kInfoColor, ""); }
void GVLog::Warning(const char* format, ...) { GV_LOG_FORWARD(WriteLine, kWarningColor, "Warning: "); }
void GVLog::Error(const char* format, ...) { GV_LOG_FORWARD(WriteLine, kErrorColor, "Error: "); }
void GVLog::Cell(const char* format, ...) { GV_LOG_FORWARD(WriteCell, kMessageColor); }
void GVLog::CellInfo(const char* format, ...) { GV_LOG_FORWARD(WriteCell, kInfoColor); }
void GVLog::CellWarning(const char* format, ...) { GV_LOG_FORWARD(WriteCell, kWarningColor); }
void GVLog::CellError(const char* format, ...) { GV_LOG_FORWARD(WriteCell, kErrorColor); }

#undef GV_LOG_FORWARD

void GVLog::BeginTable(const char* title)
{
    Message("%s", title ? title : "");
    if (!m_File)
        return;
    WriteFixed("<table width=100% border=0 cellspacing=3 cellpadding=0>\n");
    WriteFixed("<tr>\n");
    WriteFixed("<td class=head1>\n");
    WriteFixed("<table width=100% border=0 cellpadding=3 cellspacing=1>\n");
    Flush();
}

void GVLog::EndTable()
{
    if (!m_File)
        return;
    WriteFixed("</table>\n");
    WriteFixed("</td>\n");
    WriteFixed("</tr>");
    WriteFixed("</table>");
}

void GVLog::BeginRow()
{
    if (m_File)
        WriteFixed("<tr class=imagerow>\n");
}

void GVLog::EndRow()
{
    if (m_File)
        WriteFixed("</tr>\n");
}

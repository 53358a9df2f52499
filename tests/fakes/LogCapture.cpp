/*
 * Captures what code logs through GetLog() by pointing it at a page in a temporary directory, then
 * reads that file back for each query. Contains and Lines both start from Page, so they see the
 * file as it is at the call.
 */
#include "tests/fakes/LogCapture.h"

#include <cctype>

namespace
{
// The end of a time stamp ("[h:m:s] - ") that starts at `at`, or `at` when
// none does.
size_t StampEnd(const std::string& line, size_t at)
{
    // For "[1:2:3] - x" and at 0, the three fields end at index 7 and the result is 10, where the
    // x stands.
    size_t i = at;
    if (i >= line.size() || line[i] != '[')
        return at;
    ++i;
    for (int field = 0; field < 3; ++field)
    {
        const size_t digits = i;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
            ++i;
        if (i == digits || i >= line.size() || line[i] != (field < 2 ? ':' : ']'))
            return at;
        ++i;
    }
    return line.compare(i, 3, " - ") == 0 ? i + 3 : at;
}

std::string WithoutStamps(const std::string& line)
{
    std::string out;
    for (size_t at = 0; at < line.size();)
    {
        const size_t end = StampEnd(line, at);
        if (end != at)
            at = end;
        else
            out += line[at++];
    }
    return out;
}
} // namespace

LogCapture::LogCapture()
{
    m_Log.Open("syslog.html");
    m_Services.Set(&m_Log);
}

LogCapture::~LogCapture() = default;

std::string LogCapture::Page() const
{
    return m_Directory.ReadFile("syslog.html");
}

bool LogCapture::Contains(const std::string& text) const
{
    return Page().find(text) != std::string::npos;
}

std::vector<std::string> LogCapture::Lines() const
{
    const std::string page = Page();
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = page.find("<br>\n"); end != std::string::npos; end = page.find("<br>\n", start))
    {
        // The rfind below drops the header that shares the first piece. Text after the last break
        // is not returned.
        const std::string line = page.substr(start, end - start);
        // A line starts at its grey time stamp; the page's header comes before the first.
        const size_t at = line.rfind("<font color = #999999>");
        if (at != std::string::npos)
            lines.push_back(WithoutStamps(line.substr(at)));
        // The separator "<br>\n" is five characters long.
        start = end + 5;
    }
    return lines;
}

#include "tests/fakes/LogCapture.h"

#include <regex>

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
    static const std::regex stamp(R"(\[\d+:\d+:\d+\] - )");
    const std::string page = Page();
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = page.find("<br>\n"); end != std::string::npos; end = page.find("<br>\n", start))
    {
        const std::string line = page.substr(start, end - start);
        // A line starts at its grey time stamp; the page's header comes before the first.
        const size_t at = line.rfind("<font color = #999999>");
        if (at != std::string::npos)
            lines.push_back(std::regex_replace(line.substr(at), stamp, ""));
        start = end + 5;
    }
    return lines;
}

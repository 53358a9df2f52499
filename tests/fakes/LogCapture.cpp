#include "tests/fakes/LogCapture.h"

LogCapture::LogCapture()
{
    m_Log.Open("syslog.html");
    GVServices().Log = &m_Log;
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

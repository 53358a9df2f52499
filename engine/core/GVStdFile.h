#pragma once

#include <cstdio>
#include <memory>

// Owns a C stream and closes it. Code that must know whether the close
// succeeded (a write) calls std::fclose(file.release()) itself.
struct GVStdFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using GVStdFilePtr = std::unique_ptr<std::FILE, GVStdFileCloser>;

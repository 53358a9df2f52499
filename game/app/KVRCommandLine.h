#pragma once

#include <string>

struct GVEngineSettings;

// Applies the program's command line (without the program name) to the window
// settings and to the two mode flags. Words start with "-" and are compared
// exactly; a word's values follow it, separated by blanks, and never start with
// "-". Only the first value counts; later words win; unknown words are
// skipped. Numbers are read as atoi reads them (0 without digits).
void KVRApplyCommandLine(const std::string& commandLine, GVEngineSettings* settings);

/*
 * Splits a command line into dash words with their values and writes each recognised one straight
 * into the engine settings or a global mode flag. The splitter hands over one word at a time, from
 * left to right, so a repeated setting overwrites the earlier one. The settings must be filled
 * beforehand, because a word that is absent or refused leaves its field as it was.
 */
#include "game/app/KVRCommandLine.h"

#include "engine/core/GVClassIds.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "game/app/KVRGameWorld.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace
{
// atoi's reading without its undefined overflow: a number beyond int saturates.
int ReadNumber(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Matters where long is wider than int: 3000000000 would not survive the cast below. Where
    // both are 32 bits, strtol has already saturated.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// A side of 0 or less (text without digits reads as 0) would open a window
// that no screen or dialog fits in, and nothing inside the game could undo it.
void SetWindowSide(int* side, const char* word, const std::string& value)
{
    const int number = ReadNumber(value);
    if (number > 0)
    {
        *side = number;
        return;
    }
    GetLog()->Warning("Command line: -%s %s ignored, a window side must be above 0; it stays %d.", word,
                      value.c_str(), *side);
}

// A number word without a value changes nothing, while the switch words ignore any values given.
// The mode flags are only ever raised here.
void ApplyWord(const std::string& word, const std::vector<std::string>& values, GVEngineSettings* settings)
{
    const bool hasValue = !values.empty();
    const std::string value = hasValue ? values.front() : std::string();
    if (word == "render")
    {
        if (value == "gl")
            settings->RenderClassId = GV_CLASS_RENDER_GL;
        else if (value == "d3d8")
            settings->RenderClassId = GV_CLASS_RENDER_D3D8;
    }
    else if (word == "bpp" && hasValue)
        settings->BitsPerPixel = ReadNumber(value);
    else if (word == "width" && hasValue)
        SetWindowSide(&settings->Width, "width", value);
    else if (word == "height" && hasValue)
        SetWindowSide(&settings->Height, "height", value);
    else if (word == "fullscreen")
        settings->FullScreen = 1;
    else if (word == "windowed")
        settings->FullScreen = 0;
    else if (word == "editor")
        g_LevelEditorMode = 1;
    else if (word == "pseditor")
        g_ParticleEditorMode = 1;
}
}

void KVRApplyCommandLine(const std::string& commandLine, GVEngineSettings* settings)
{
    const size_t size = commandLine.size();
    size_t at = 0;
    while (true)
    {
        at = commandLine.find('-', at);
        if (at == std::string::npos)
            return;
        ++at;
        size_t end = commandLine.find(' ', at);
        if (end == std::string::npos)
            end = size;
        const std::string word = commandLine.substr(at, end - at);
        at = end;

        std::vector<std::string> values;
        while (true)
        {
            while (at < size && commandLine[at] == ' ')
                ++at;
            // Stops on the dash without consuming it, so the outer search finds the next word
            // there. "-width -5" therefore gives width no value and makes "5" a word of its own.
            if (at >= size || commandLine[at] == '-')
                break;
            end = commandLine.find(' ', at);
            if (end == std::string::npos)
                end = size;
            values.push_back(commandLine.substr(at, end - at));
            at = end;
        }
        // A dash followed by a blank gives an empty word, and its values are dropped with it.
        if (!word.empty())
            ApplyWord(word, values, settings);
    }
}

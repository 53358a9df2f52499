#pragma once

#include "tools/assets/AssetEncoders.h"
#include "tools/assets/AssetPicture.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace assets
{

// A box a full-window picture was drawn around, in units of the 1024 x 768
// design space the game stretches it over (x, y its bottom-left corner, y
// up): "text" for words painted into the picture, "slot" for a place the
// game draws a text into, "frame" for a demonstration's frame.
struct PictureBox
{
    std::string kind;
    double x, y, width, height;
    std::string name;
};

// Collects every file the generator makes and writes the game folder at the end.
// Pictures, fonts and levels go into one zip archive; sounds, music and particle
// effects stay loose because the game opens those from disk. A file that exists
// is replaced only when the generator made it (its bytes still match what the
// record of the last run says), so the player's and the editors' files are safe.
// Adding files is thread-safe; Write runs once, after all producers are done.
class AssetOutput
{
public:
    // Names are the game's own: backslashes, exact case ("gui\btn_big.jpg").
    void AddArchived(const std::string& name, Bytes bytes);
    void AddLoose(const std::string& name, Bytes bytes);

    // A skin: name.jpg holds the colour, name_alpha.png the alpha, same size.
    void AddSkin(const std::string& name, Picture picture);
    void AddJpeg(const std::string& name, const Picture& picture);
    void AddBmp(const std::string& name, const Picture& picture);
    void AddTga(const std::string& name, const Picture& picture, bool loose = false);
    // The boxes of a picture, archived beside it under its name with the
    // extension ".boxes", one "kind x y width height name" line each, whole
    // units rounded outwards: what the layout tests measure the screen by.
    void AddBoxes(const std::string& picture, const std::vector<PictureBox>& boxes);

    // Keeps a copy of every picture for the contact sheets.
    void KeepPictures(bool keep) { m_KeepPictures = keep; }
    const std::map<std::string, Picture>& Pictures() const { return m_Pictures; }

    // Writes dataDir (created when missing) and returns the number of files that
    // were left alone because the generator did not make them.
    int Write(const std::filesystem::path& dataDir) const;

    static constexpr const char* kArchiveName = "kelvara.zip";
    static constexpr const char* kRecordName = ".generated";

private:
    void KeepPicture(const std::string& name, const Picture& picture);

    mutable std::mutex m_Mutex;
    std::map<std::string, Bytes> m_Archived;
    std::map<std::string, Bytes> m_Loose;
    std::map<std::string, Picture> m_Pictures;
    bool m_KeepPictures = false;
};

} // namespace assets

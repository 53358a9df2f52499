#pragma once

#include "engine/core/GVString.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/image/GVStandardImageCodecs.h"
#include "engine/render/GVTextureParams.h"
#include "engine/serialize/GVFilesManager.h"
#include "engine/serialize/zip/GVZipArchiveCodec.h"
#include "tests/fakes/ServiceOverride.h"

#include <string>

// The generated game folder (build/default/Data, passed to a test target as
// KELVARA_DATA_DIR) behind the accessors, read as the game reads it: a files
// manager searching the folder with its zip archive registered, and the
// program's four image codecs. Pictures, fonts and level lists then load by
// their game names ("gui\\btn_big.jpg"). The service table is put back as it
// was on exit. The helpers fill what the loading screen would have loaded.
class GameDataFiles
{
public:
    explicit GameDataFiles(const std::string& folder);
    ~GameDataFiles();
    GameDataFiles(const GameDataFiles&) = delete;
    GameDataFiles& operator=(const GameDataFiles&) = delete;

    // Whether the folder holds the generated archive; tests skip without it.
    bool Ok() const { return m_Ok; }
    const std::string& Folder() const { return m_Folder; }

    // A font made by the font manager behind the accessor from a glyph sheet
    // of the data ("font_base_1.tga"); false when the sheet or the font fails.
    bool LoadFont(const GVString& name, const std::string& sheetFile);
    // A skin pair (base + ".jpg", base + "_alpha.png") or a plain picture into
    // one of g_World's caches (kept nonzero: the persistent one), through the
    // world's own loaders; true when the key is present afterwards.
    bool LoadSkin(int kept, const std::string& baseName, const std::string& key,
                  GVTextureParams params = GV_TEXTURE_PARAMS_REPEAT);
    bool LoadPicture(int kept, const std::string& fileName, const std::string& key,
                     GVTextureParams params = GV_TEXTURE_PARAMS_REPEAT);

private:
    std::string m_Folder;
    bool m_Ok = false;
    SERIALIZE::GVZipArchiveCodec m_Zip;
    GVFilesManager m_Files;
    GVStandardImageCodecs m_Codecs;
    GVImageCodecManager m_Manager;
    ServiceOverride m_Services;
};

/*
 * Puts the generated data folder behind the engine's file and image accessors and loads single
 * assets from it. Without the archive the services are still installed but no search path is set,
 * so tests check Ok first. The load helpers also need a font manager or a g_World, which the test
 * supplies.
 */
#include "tests/fakes/GameDataFiles.h"

#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVFontManager.h"
#include "game/app/KVRGameWorld.h"

#include <filesystem>
#include <memory>

GameDataFiles::GameDataFiles(const std::string& folder) : m_Folder(folder)
{
    m_Ok = std::filesystem::exists(std::filesystem::path(folder) / "kelvara.zip");
    m_Files.RegisterArchiveCodec(&m_Zip);
    if (m_Ok)
        m_Files.SetSearchPath(folder, true);
    m_Codecs.RegisterWith(m_Manager);
    m_Services.Set(&m_Files, &m_Manager);
}

// m_Services is declared last and so destroyed first, restoring the table before the managers it
// pointed to go.
GameDataFiles::~GameDataFiles() = default;

bool GameDataFiles::LoadFont(const GVString& name, const std::string& sheetFile)
{
    GVFontManager* fonts = GetFontManager();
    if (!fonts)
        return false;
    std::unique_ptr<GVImage> sheet(m_Manager.LoadImage(sheetFile));
    return sheet && fonts->CreateFont(name, sheet.get()) != 0;
}

bool GameDataFiles::LoadSkin(int kept, const std::string& baseName, const std::string& key, GVTextureParams params)
{
    if (!g_World)
        return false;
    g_World->Texture_LoadAlpha(kept, baseName, key, params);
    // The cache is the evidence of success, so a key from an earlier load also counts.
    return g_World->Cache(kept).count(key) != 0;
}

bool GameDataFiles::LoadPicture(int kept, const std::string& fileName, const std::string& key,
                                GVTextureParams params)
{
    if (!g_World)
        return false;
    g_World->Texture_Load(kept, fileName, key, params);
    return g_World->Cache(kept).count(key) != 0;
}

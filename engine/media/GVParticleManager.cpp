#include "engine/media/GVParticleManager.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/media/GVParticleEffectFile.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "engine/serialize/GVFilesManager.h"
#include "engine/serialize/GVHostPath.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace
{
const char kEffectsFolder[] = "Data\\ps\\";
// The effects folder in two parts: an effect saved while the data folder
// could not be written is in "ps\\" of the working folder.
const char kDataFolder[] = "Data\\";
const char kEffectsInData[] = "ps\\";
// An effect file is a few hundred bytes per emitter; the reader sees at most this.
constexpr size_t kMaxEffectFileBytes = 4 * 1024 * 1024;

// A typed effect name must stay inside the effects folder.
bool IsAcceptedName(const std::string& name)
{
    if (name.empty() || name.front() == '\\' || name.front() == '/' || name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool HasTgaExtension(const std::string& name)
{
    if (name.size() < 4)
        return false;
    const std::string tail = name.substr(name.size() - 4);
    return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 't' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'g' &&
           std::tolower(static_cast<unsigned char>(tail[3])) == 'a';
}
}

GVParticleManager::~GVParticleManager() { Clear(); }

void GVParticleManager::SetScale(float x, float y)
{
    m_ScaleX = x;
    m_ScaleY = y;
}

void GVParticleManager::LoadTextures(const std::string& folder)
{
    ClearTextures();
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '\\')
        prefix += '\\';

    // Sorted by name, so the same files are tried in the same order everywhere.
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    const fs::path hostFolder = prefix.empty() ? fs::path(".") : fs::path(SERIALIZE::ToHostPath(prefix));
    for (fs::directory_iterator it(hostFolder, error), end; !error && it != end; it.increment(error))
    {
        std::error_code typeError;
        if (it->is_directory(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (HasTgaExtension(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());

    GVImageCodecManager* codecs = GetImageCodecManager();
    GVIRenderSystem* renderSystem = GetRenderSystem();
    if (!codecs || !renderSystem)
        return;
    for (const std::string& name : names)
    {
        std::unique_ptr<GVImage> image(codecs->LoadImage(prefix + name));
        if (!image)
            continue;
        GVIRenderTexture* texture = renderSystem->CreateTexture(image.get(), &GV_TEXTURE_PARAMS_CLAMP);
        if (texture)
            m_Textures[name] = texture;
    }
}

GVIRenderTexture* GVParticleManager::FindTexture(const std::string& name) const
{
    const auto found = m_Textures.find(name);
    return found == m_Textures.end() ? nullptr : found->second;
}

namespace
{
// An effect's emitters are its records.
SERIALIZE::GVSavedWorth EffectWorth(const std::string& text)
{
    GVParticleSystem system;
    GVParticleEffectFile::ReadEnd end;
    if (!GVParticleEffectFile::Read(text.data(), text.size(), &system, &end) || (end.Whole == 0 && !end.Complete))
        return SERIALIZE::GVSavedWorth::Nothing;
    return end.Complete ? SERIALIZE::GVSavedWorth::Whole : SERIALIZE::GVSavedWorth::Part;
}
}

int GVParticleManager::LoadSystem(const std::string& name, int autoRemove)
{
    if (!IsAcceptedName(name))
    {
        GetLog()->Warning("Particle effect name %s is refused.", name.c_str());
        return 0;
    }
    const GVFilesManager::SavedFile file =
        GVFilesManager::ReadSavedFile(kDataFolder, kEffectsInData + name, kMaxEffectFileBytes, EffectWorth);
    if (file.Result != GVFilesManager::SavedRead::Read)
        return 0;
    const std::string& text = file.Bytes;

    auto system = std::make_unique<GVParticleSystem>();
    system->SetAutoRemove(autoRemove);
    GVParticleEffectFile::ReadEnd end;
    if (!GVParticleEffectFile::Read(text.data(), text.size(), system.get(), &end))
    {
        GetLog()->Warning("%s%s is not a particle effect file.", kEffectsFolder, name.c_str());
        return 0;
    }
    // What was read is kept, as the reader leaves it; the designer learns that
    // the rest is missing.
    if (!end.Complete)
        GetLog()->Warning("Particle effect file %s%s stops at line %d (%s): %d of its %d emitters loaded%s.",
                          kEffectsFolder, name.c_str(), end.Line,
                          end.AtEndOfText ? "the end of the file" : "a line that does not match", end.Started,
                          end.Declared, end.Started > end.Whole ? ", the last one cut short" : "");
    m_Systems.push_back(system.release());
    return 1;
}

int GVParticleManager::SaveSystem(const std::string& name, int index)
{
    if (index < 0 || index >= static_cast<int>(m_Systems.size()))
        return 0;
    if (!IsAcceptedName(name))
    {
        GetLog()->Warning("Particle effect name %s is refused.", name.c_str());
        return 0;
    }
    auto it = m_Systems.begin();
    std::advance(it, index);
    const std::string text = GVParticleEffectFile::Write(**it);
    // A working folder without the effects folder gets one: the editor's work
    // must not be lost to a folder nobody made yet. Folders inside it that a
    // typed name points to are not made (a typing slip should not grow trees).
    std::error_code error;
    std::filesystem::create_directories(SERIALIZE::ToHostPath(kEffectsFolder), error);
    // Written beside the file and renamed over it only when whole, so a crash
    // or a full disk during a save keeps the previous effect.
    if (const int failure = GVFilesManager::SaveFile(kDataFolder, kEffectsInData + name, text.data(), text.size(),
                                                           nullptr, EffectWorth))
    {
        GetLog()->Error("Can't write particle effect file %s%s: %s.", kEffectsFolder, name.c_str(),
                        std::strerror(failure));
        return 0;
    }
    return 1;
}

void GVParticleManager::UpdateAll()
{
    for (auto it = m_Systems.begin(); it != m_Systems.end();)
    {
        GVParticleSystem* system = *it;
        system->Update();
        if (system->IsFinished() && system->GetAutoRemove())
        {
            system->Clear();
            delete system;
            it = m_Systems.erase(it);
        }
        else
            ++it;
    }
}

void GVParticleManager::RenderAll()
{
    for (GVParticleSystem* system : m_Systems)
        system->Render();
    if (GVIRenderSystem* renderSystem = GetRenderSystem())
        renderSystem->SetColor(GVColor(255, 255, 255, 255));
}

void GVParticleManager::ClearTextures()
{
    for (auto& [name, texture] : m_Textures)
    {
        texture->Release();
        delete texture;
    }
    m_Textures.clear();
}

void GVParticleManager::ClearInstances()
{
    for (GVParticleSystem* system : m_Systems)
    {
        system->Clear();
        delete system;
    }
    m_Systems.clear();
}

void GVParticleManager::Clear()
{
    ClearTextures();
    ClearInstances();
}

std::unique_ptr<GVParticleSystem> GVParticleManager::TakeLastSystem()
{
    if (m_Systems.empty())
        return nullptr;
    std::unique_ptr<GVParticleSystem> last(m_Systems.back());
    m_Systems.pop_back();
    return last;
}

GVParticleManager* GetParticleManager()
{
    if (GVParticleManager* installed = GVServices().ParticleManager)
        return installed;
    // Never destroyed, like the program's own: textures may outlive the renderer.
    static GVParticleManager* idle = new GVParticleManager;
    return idle;
}

/*
 * Keeps fonts in a map from name to pointer, and it alone deletes what the render system hands
 * over. The current font is a second, non-owning pointer to one of the map's fonts, so each path
 * that deletes fonts must also look after that pointer.
 */
#include "engine/render/GVFontManager.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"

GVFontManager::~GVFontManager()
{
    Release();
}

void GVFontManager::Release()
{
    for (auto& [name, font] : m_Fonts)
    {
        font->Release();
        delete font;
    }
    m_Fonts.clear();
    m_pCurrent = nullptr;
}

int GVFontManager::CreateFont(const GVString& name, GVImage* glyphSheet)
{
    // Checked before a font is made: emplace leaves an existing entry alone, so a second font
    // under the same name would have no owner.
    if (m_Fonts.count(name) != 0)
    {
        GetLog()->Error("Font %s already exists.", name.c_str());
        return 0;
    }
    GVIRenderSystem* renderSystem = GetRenderSystem();
    if (renderSystem == nullptr)
    {
        GetLog()->Error("GVFontManager::CreateFont(%s) There is no render system.", name.c_str());
        return 0;
    }
    GVGUIFont* font = renderSystem->CreateFont(name, glyphSheet);
    if (font == nullptr)
        return 0;
    m_Fonts.emplace(name, font);
    return 1;
}

void GVFontManager::DeleteFont(const GVString& name)
{
    const auto it = m_Fonts.find(name);
    if (it == m_Fonts.end())
    {
        GetLog()->Error("Can't delete font %s, it is not exists.", name.c_str());
        return;
    }
    // Copied out first, because erase invalidates the iterator while the font still has to be
    // compared, released and deleted.
    GVGUIFont* font = it->second;
    m_Fonts.erase(it);
    if (m_pCurrent == font)
        m_pCurrent = nullptr;
    font->Release();
    delete font;
}

int GVFontManager::SelectFont(const GVString& name)
{
    const auto it = m_Fonts.find(name);
    if (it == m_Fonts.end())
    {
        GetLog()->Error("Can't select font %s, it is not exists : ''", name.c_str());
        return 0;
    }
    // Only the pointer is stored; ownership stays with the map.
    m_pCurrent = it->second;
    return 1;
}

GVGUIFont* GVFontManager::GetFont(const GVString& name)
{
    const auto it = m_Fonts.find(name);
    if (it == m_Fonts.end())
    {
        GetLog()->Error("Can't get font %s, it does not exists.", name.c_str());
        return nullptr;
    }
    return it->second;
}

int GVFontManager::HasFont(const GVString& name) const
{
    return m_Fonts.count(name) != 0 ? 1 : 0;
}

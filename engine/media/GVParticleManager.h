#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

class GVIRenderTexture;
class GVParticleSystem;

// Keeps the particle textures by file name, loads effects by name from the
// effects folder, and updates and draws every live effect once a frame,
// deleting finished ones that were loaded for auto-removal. Positions are
// computed in the 1024 x 768 design space and scaled by the manager's scale
// to the window. The list of live systems is open: a caller may take a
// system it has just loaded (the last one) out of the list and own it.
class GVParticleManager
{
public:
    GVParticleManager() = default;
    ~GVParticleManager();
    GVParticleManager(const GVParticleManager&) = delete;
    GVParticleManager& operator=(const GVParticleManager&) = delete;

    void SetScale(float x, float y);
    float GetScaleX() const { return m_ScaleX; }
    float GetScaleY() const { return m_ScaleY; }

    // Replaces the textures by every "*.tga" file of the folder (Windows style),
    // stored under its file name as the folder lists it. Files that do not load
    // or make no texture are skipped.
    void LoadTextures(const std::string& folder);
    // The texture of that file name, or null; adds nothing.
    GVIRenderTexture* FindTexture(const std::string& name) const;
    const std::map<std::string, GVIRenderTexture*>& Textures() const { return m_Textures; }

    // Reads the effect "Data\ps\" + name into a new system, the last of the
    // list, and returns 1. 0, adding nothing, when the name is refused (empty,
    // absolute, with a ".." part or a drive colon), the file does not open
    // (silently) or is not an effect file.
    int LoadSystem(const std::string& name, int autoRemove);
    // Writes the system at that position of the list (0 the first) to "Data\ps\"
    // + name. 0 for an index that does not exist (before any file is touched),
    // a refused name, or a file that cannot be written (logged, naming the
    // file). A missing effects folder (not a folder inside it) is made first.
    int SaveSystem(const std::string& name, int index);

    void UpdateAll();
    // Draws every system in order, then sets the current colour to opaque white.
    void RenderAll();
    void ClearTextures();
    void ClearInstances();
    void Clear();

    // The live systems in load order; those in the list are owned by the manager.
    std::list<GVParticleSystem*>& Systems() { return m_Systems; }
    // Takes the last system out of the list; the caller owns it. Null when empty.
    std::unique_ptr<GVParticleSystem> TakeLastSystem();

private:
    std::map<std::string, GVIRenderTexture*> m_Textures;
    std::list<GVParticleSystem*> m_Systems;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
};

// The program's particle manager: the one in GVServices().ParticleManager or,
// until one is installed, an idle one of its own (no textures, scale 1), so
// emitters and callers never test for null.
GVParticleManager* GetParticleManager();

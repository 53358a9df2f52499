#pragma once

#include "engine/render/GVColor.h"

class GVGUIWindow;
class GVParticleEmitter;
class GVParticleSystem;

// The particle-effect editor, the program's second mode: it previews one
// effect (the first system of the particle manager's live list) over a chosen
// background colour and edits it through five windows of standard GUI
// controls. The model lives in the engine objects: the emitters are the
// current system's, the selected emitter is the selected row of the emitter
// list, and every control is found by id when it is needed. The init hook
// makes the one instance; the shutdown hook runs Shutdown and deletes it.
class GVParticleEditor
{
public:
    GVParticleEditor() = default;
    ~GVParticleEditor() {}
    GVParticleEditor(const GVParticleEditor&) = delete;
    GVParticleEditor& operator=(const GVParticleEditor&) = delete;

    // Data folder, font, cursor, particle textures, an empty effect and the
    // four permanent windows; afterwards only the main window shows.
    void Init();
    // Input through the GUI (every callback runs here), then the particles.
    void Update();
    // Particles under the windows, then the windows and the cursor.
    void Render();
    // Frees the particle textures and systems, and the editor's font.
    void Shutdown();

    void CreateMainWindow();
    void CreateEmitterWindow();
    void CreateMovementWindow();
    void CreateVisualizationWindow();
    // Opens the back-colour window (remembering the colour for CANCEL) unless
    // it is open already.
    void CreateBackColorWindow();
    void DestroyBackColorWindow();

    // Brings the emitter list, the lifetime controls and the three emitter
    // windows in line with the current system. No selection callback runs.
    static void Refresh();
    // The current system's emitter at the list's selected row; null when there
    // is no system or the row names no emitter.
    static GVParticleEmitter* GetSelectedEmitter();
    // The first live system of the particle manager, or null.
    static GVParticleSystem* GetCurrentSystem();
    // Each shows and fills its window from the selected emitter, or hides it.
    static void FillEmitterWindow();
    static void FillMovementWindow();
    static void FillVisualizationWindow();

    // The screen's clear colour, and the colour CANCEL goes back to.
    GVColor BackColor = GVColor(0, 0, 0, 255);
    GVColor SavedBackColor = GVColor(0, 0, 0, 255);

private:
    // Shows the emitter window and returns the selected emitter to fill it
    // from; hides it and returns null when none is selected (or it is missing).
    static GVParticleEmitter* ShowForSelection(const char* windowId);

    int m_HasFont = 0;
};

// The one editor while the program runs in editor mode, else null.
extern GVParticleEditor* g_ParticleEditor;

// Centres a window in the application window (integer halves).
void CenterWindow(GVGUIWindow* window);

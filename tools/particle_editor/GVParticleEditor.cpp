/*
 * Starts the particle editor, runs its frames and keeps its windows in step with the effect being
 * edited. Init loads the font and textures, starts an effect and builds the windows; after that
 * each frame is an Update, where control callbacks change the effect, and a Render. The particle
 * manager's systems hold the data, and the emitter list's selected row decides which emitter the
 * other windows show. Refresh is the way back from data to controls: it rebuilds the list, puts
 * the row back and refills the windows. Shutdown has to run while the render system still exists.
 */
#include "tools/particle_editor/GVParticleEditor.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVIInput.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUICheckBox.h"
#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/media/GVParticleManager.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/serialize/GVFilesManager.h"
#include "platform/window/GVDisplayModes.h"
#include "tools/particle_editor/GVEditorControls.h"
#include "tools/particle_editor/GVParticleEditorCallbacks.h"

GVParticleEditor* g_ParticleEditor = nullptr;

namespace
{
const char* const kFontName = "FONT_BASE_1";
const char* const kFontFile = "font_base_1.tga";

GVEngineSettings DefaultSettings()
{
    GVEngineSettings settings;
    settings.Width = 1024;
    settings.Height = 768;
    return settings;
}

// The live window size; the design size when no settings are installed.
const GVEngineSettings& Settings()
{
    // Built once and kept for the whole run, so the returned reference stays valid.
    static const GVEngineSettings fallback = DefaultSettings();
    const GVEngineSettings* settings = GetEngineSettings();
    return settings ? *settings : fallback;
}
}

// In a 1024 by 768 application window, a window of 300 by 125 lands at 512 - 150 = 362 and 384 -
// 62 = 322.
void CenterWindow(GVGUIWindow* window)
{
    if (!window)
        return;
    const GVPoint size = window->GetSize(nullptr);
    window->SetPos(Settings().Width / 2 - size.x / 2, Settings().Height / 2 - size.y / 2);
}

void GVParticleEditor::Init()
{
    if (GVFilesManager* files = GetFilesManager())
        files->SetSearchPath("Data", true);

    // Without its font the editor still runs; it draws no text and says so once
    // (a missing picture is named by the files manager's own line).
    GVFontManager* fonts = GetFontManager();
    GVImage* sheet = GetImageCodecManager() ? GetImageCodecManager()->LoadImage(kFontFile) : nullptr;
    if (sheet && fonts && fonts->CreateFont(kFontName, sheet))
    {
        fonts->SelectFont(kFontName);
        if (GVGUIFont* font = fonts->GetCurrentFont())
            font->SetHeight(16);
        m_HasFont = 1;
    }
    else
        GetLog()->Error("GVParticleEditor::Init() - Can't make font %s; the editor runs without text.", kFontName);
    // The sheet is needed only while the font is made; it is freed here whether or not that
    // worked.
    if (sheet)
    {
        sheet->Release();
        delete sheet;
    }

    GVGUIManager* gui = GetGUIManager();
    gui->SetFontName(kFontName);
    if (GVDisplayModes* modes = GetDisplayModes())
        modes->ShowCursor(0);
    gui->SetCursorVisible(1);
    gui->SetMousePos(Settings().Width / 2, Settings().Height / 2);

    BackColor = GVColor(0, 0, 0, 255);
    GetParticleManager()->LoadTextures("Data\\ps");
    // No editor window exists yet, so any control this callback looks up is missing at this point.
    OnMainWndNew(nullptr, 0, 0);

    // The main window comes first because the emitter window takes its position from the main
    // window's screen position.
    CreateMainWindow();
    CreateEmitterWindow();
    CreateMovementWindow();
    CreateVisualizationWindow();

    Refresh();
    // Refresh returns early when the emitter list is missing; these calls then still hide the
    // three windows, as no emitter can be selected.
    FillEmitterWindow();
    FillMovementWindow();
    FillVisualizationWindow();
}

// The order matters: fresh input first, then the GUI, whose callbacks edit the effect, then the
// particles, which so move with the new values in the same frame.
void GVParticleEditor::Update()
{
    if (GVIInput* input = GetInput())
        input->Update();
    GetGUIManager()->ProcessInput(1);
    GetParticleManager()->UpdateAll();
}

void GVParticleEditor::Render()
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render)
        return;
    render->SetClearColor(BackColor);
    render->ClearColorBuffer();
    render->ClearDepthBuffer();
    render->BeginScene();
    render->SetRenderMode(GV_RENDER_MODE_2D);
    render->SetColor(GVColor(255, 255, 255, 255));
    render->EnableTexturing();
    GetParticleManager()->RenderAll();
    if (m_HasFont)
    {
        GVFontManager* fonts = GetFontManager();
        fonts->SelectFont(kFontName);
        if (GVGUIFont* font = fonts->GetCurrentFont())
            render->SetTexture(font->GetTexture());
    }
    GetGUIManager()->Render();
    render->DisableTexturing();
    // Closes the 2D mode entered above; it has to come before the scene ends.
    render->SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
    render->EndScene();
}

void GVParticleEditor::Shutdown()
{
    GetParticleManager()->Clear();
    // The font's texture belongs to the render system, which goes before the
    // engine's own teardown would reach the font.
    if (m_HasFont)
    {
        GVFontManager* fonts = GetFontManager();
        if (fonts && fonts->HasFont(kFontName))
            fonts->DeleteFont(kFontName);
        // A second call then leaves the font alone.
        m_HasFont = 0;
    }
}

GVParticleSystem* GVParticleEditor::GetCurrentSystem()
{
    std::list<GVParticleSystem*>& systems = GetParticleManager()->Systems();
    return systems.empty() ? nullptr : systems.front();
}

GVParticleEmitter* GVParticleEditor::GetSelectedEmitter()
{
    GVParticleSystem* system = GetCurrentSystem();
    GVGUIListBox* list = GVFindList("PSEDITOR_MAINWND_EMITLIST");
    if (!system || !list)
        return nullptr;
    const int row = list->GetSelected();
    auto& emitters = system->Emitters();
    // The list and the emitters are separate containers and can differ in length until Refresh
    // runs, so the row is tested against both. The negative test comes first, since a row of -1
    // cast to size_t would be a huge index.
    if (row < 0 || row >= list->GetItemCount() || static_cast<size_t>(row) >= emitters.size())
        return nullptr;
    return emitters[static_cast<size_t>(row)].get();
}

// The returned pointer tells the caller whether to fill: null means there is nothing to read from
// or no window to write to.
GVParticleEmitter* GVParticleEditor::ShowForSelection(const char* windowId)
{
    GVGUIWindow* window = GVFindWindow(windowId);
    if (!window)
        return nullptr;
    GVParticleEmitter* emitter = GetSelectedEmitter();
    if (emitter)
        window->Show();
    else
        window->Hide();
    return emitter;
}

void GVParticleEditor::Refresh()
{
    GVGUIListBox* list = GVFindList("PSEDITOR_MAINWND_EMITLIST");
    if (!list)
        return;
    // Read before Clear, which empties the list the row belongs to.
    const int remembered = list->GetSelected();
    list->Clear();
    GVParticleSystem* system = GetCurrentSystem();
    if (!system || system->Emitters().empty())
    {
        // Without emitters the list stays empty and its callback and the lifetime controls are
        // left as they are.
        for (const char* id : {"PSEDITOR_EMITEREDITWND", "PSEDITOR_MOVEMENTWND", "PSEDITOR_VISUALIZATIONEWND"})
            if (GVGUIWindow* window = GVFindWindow(id))
                window->Hide();
        return;
    }
    for (const auto& emitter : system->Emitters())
        list->AddItem(emitter->GetName());
    // The callback is taken off while the row is put back, so that SetSelected can't run it in the
    // middle of a refresh. The row is a position, not an emitter: after a deletion it names
    // whichever emitter now stands there.
    list->SetCallback(nullptr);
    list->SetSelected(remembered);
    list->SetCallback(OnMainWndEmitList);

    auto* endless = dynamic_cast<GVGUICheckBox*>(GVFindWindow("PSEDITOR_MAINWND_ENDLESSCHECKBOX"));
    // A lifetime of zero or less means an endless effect. The edit then shows 10.0 only as a text;
    // the system's own lifetime is not changed.
    if (system->GetLifetime() > 0.0f)
    {
        GVSetCaption("PSEDITOR_MAINWND_LIFETIMEEDIT", GVFormat("%5.2f", system->GetLifetime()));
        if (endless)
            endless->SetChecked(0);
    }
    else
    {
        GVSetCaption("PSEDITOR_MAINWND_LIFETIMEEDIT", "10.0");
        if (endless)
            endless->SetChecked(1);
    }
    // These come last because each reads the row selected above.
    FillEmitterWindow();
    FillMovementWindow();
    FillVisualizationWindow();
}

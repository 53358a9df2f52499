// The main window: effect name, LOAD, SAVE, NEW, the background colour, the
// system's lifetime, RESTART and the emitter list.
#include "tools/particle_editor/GVParticleEditor.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUICheckBox.h"
#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVLog.h"
#include "engine/media/GVParticleEmitter.h"
#include "engine/media/GVParticleManager.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/serialize/GVHostPath.h"
#include "tools/particle_editor/GVEditorControls.h"
#include "tools/particle_editor/GVParticleEditorCallbacks.h"

#include <filesystem>
#include <iterator>
#include <memory>

namespace
{
const char* const kSeparator = "-----------------------";
// Stands in for a texture name when the manager holds no textures, so a new emitter still gets a
// non-empty name.
const char* const kNoTexture = "NO_TEXTURE_!";

// Names new emitters "EMITER_%d"; never reset.
int g_NewEmitterCounter = 0;

// The callbacks below look these controls up by window id, underscore and tag, as in
// PSEDITOR_MAINWND_NAMEEDIT, so a tag changed here must be changed there too. The lifetime edit
// and the ENDLESS box share one callback because the lifetime depends on both of them.
const GVEditorControl kMainControls[] = {
    {GV_GUI_EDITBOX, "NAMEEDIT", "PS00", 5, 280, 140, 20},
    {GV_GUI_BUTTON, "LOAD", "LOAD", 5, 255, 45, 20, OnMainWndLoad},
    {GV_GUI_BUTTON, "SAVE", "SAVE", 55, 255, 45, 20, OnMainWndSave},
    {GV_GUI_BUTTON, "NEW", "NEW", 105, 255, 40, 20, OnMainWndNew},
    {GV_GUI_BUTTON, "BACKCOLOR", "SET BACK COLOR", 5, 230, 140, 20, OnMainWndBackColor},
    {GV_GUI_STATIC, "STATIC1", kSeparator, 1, 215, -1, -1},
    {GV_GUI_STATIC, "STATIC2", "LIFETIME:", 5, 200, -1, -1},
    {GV_GUI_EDITBOX, "LIFETIMEEDIT", "10.0", 75, 202, 70, 15, OnMainWndLifetime},
    {GV_GUI_CHECKBOX, "ENDLESSCHECKBOX", "ENDLESS", 5, 180, 70, 20, OnMainWndLifetime},
    {GV_GUI_BUTTON, "RESTART", "RESTART PSYSTEM", 5, 160, 140, 20, OnMainWndRestart},
};

// A table of its own, so that CreateMainWindow can apply the lifetime between the two builds.
// OnMainWndDeleteEmitter uses a row number of EMITLIST directly as an index into the system's
// emitters, so both must keep the same order.
const GVEditorControl kListControls[] = {
    {GV_GUI_STATIC, "STATIC3", kSeparator, 1, 145, -1, -1},
    {GV_GUI_STATIC, "STATIC4", "EMITERS LIST:", 25, 132, -1, -1},
    {GV_GUI_LISTBOX, "EMITLIST", "EMITERS LIST", 5, 32, 140, 100, OnMainWndEmitList},
    {GV_GUI_BUTTON, "NEWEMITER", "NEW", 5, 8, 67, 20, OnMainWndNewEmitter},
    {GV_GUI_BUTTON, "DELETEEMITER", "DELETE", 78, 8, 67, 20, OnMainWndDeleteEmitter},
};

// The pointer is dead afterwards, so the caller must also drop it from the manager's list, as
// OnMainWndLoad does.
void DeleteSystem(GVParticleSystem* system)
{
    system->Clear();
    delete system;
}

// The particle manager refuses names that leave the effects folder; a name
// that is a folder there would open as a file on this system, so it is
// refused here before the manager sees it.
bool NamesFolder(const GVString& name)
{
    // An empty name would leave just the effects folder itself as the path, so it counts as a
    // folder.
    if (name.empty())
        return true;
    // With an error code the test doesn't throw. A missing path or a failed lookup gives false, so
    // such a name goes on to the manager.
    std::error_code error;
    return std::filesystem::is_directory(SERIALIZE::ToHostPath("Data\\ps\\" + name), error);
}

void HideEmitterWindows()
{
    // The emitter edit window stands for all three: if it doesn't exist, the other two aren't
    // looked for.
    if (!GVFindWindow("PSEDITOR_EMITEREDITWND"))
        return;
    for (const char* id : {"PSEDITOR_EMITEREDITWND", "PSEDITOR_MOVEMENTWND", "PSEDITOR_VISUALIZATIONEWND"})
        if (GVGUIWindow* window = GVFindWindow(id))
            window->Hide();
}
}

void GVParticleEditor::CreateMainWindow()
{
    const int height = GetEngineSettings() ? GetEngineSettings()->Height : 768;
    // The top edge keeps a margin of 5: at a height of 768 the window starts at 433 and ends at
    // 433 + 330 = 763.
    GVGUIWindow* window = GVCreateEditorWindow("PSEDITOR_MAINWND", "PSEDITOR. GVS 2K5", 5, height - 335, 150, 330);
    GVCreateEditorControls(window, kMainControls);
    // The new system takes its lifetime from the edit (the box starts unchecked).
    OnMainWndLifetime(nullptr, 0, 0);
    GVCreateEditorControls(window, kListControls);
}

int OnMainWndNew(GVGUIWindow*, int, int)
{
    GVParticleManager* manager = GetParticleManager();
    manager->ClearInstances();
    auto* system = new GVParticleSystem;
    system->SetAutoRemove(0);
    // The manager's list holds a raw pointer. The system lives until it is taken off that list and
    // deleted, for example by DeleteSystem on the next successful LOAD.
    manager->Systems().push_back(system);
    GVParticleEditor::Refresh();
    // Done after Refresh, so that the windows end up hidden whatever the refresh did to them.
    HideEmitterWindows();
    return 1;
}

// The file is tried first: the current system is replaced only by a system
// that loaded, so a mistyped name loses nothing.
int OnMainWndLoad(GVGUIWindow*, int, int)
{
    const GVString name = GVCaptionOf("PSEDITOR_MAINWND_NAMEEDIT");
    if (NamesFolder(name))
        return 0;
    GVParticleManager* manager = GetParticleManager();
    std::list<GVParticleSystem*>& systems = manager->Systems();
    // The count is checked as well as the result, because the code below takes the last entry for
    // the loaded system. With one system before, there must be exactly two now; otherwise the last
    // entry could be the old one.
    const size_t before = systems.size();
    if (!manager->LoadSystem(name, 0) || systems.size() != before + 1)
        return 0;
    GVParticleSystem* loaded = systems.back();
    // Taken off the list first, so that the loop deletes just the old systems. The list is then
    // cleared of their dead pointers before the loaded one goes back as its single entry.
    systems.pop_back();
    for (GVParticleSystem* system : systems)
        DeleteSystem(system);
    systems.clear();
    systems.push_back(loaded);
    GVParticleEditor::Refresh();
    return 1;
}

int OnMainWndSave(GVGUIWindow*, int, int)
{
    const GVString name = GVCaptionOf("PSEDITOR_MAINWND_NAMEEDIT");
    // NamesFolder would refuse an empty name too, but it is caught here so that it returns
    // quietly, without the error message below.
    if (name.empty() || !GVParticleEditor::GetCurrentSystem())
        return 0;
    // A folder of that name takes the file's place: the write fails, and the
    // designer is told so (the effect stays in the editor).
    if (NamesFolder(name))
    {
        GetLog()->Error("Can't write particle effect file Data\\ps\\%s.", name.c_str());
        return 0;
    }
    return GetParticleManager()->SaveSystem(name, 0);
}

int OnMainWndBackColor(GVGUIWindow*, int, int)
{
    if (g_ParticleEditor)
        g_ParticleEditor->CreateBackColorWindow();
    return 1;
}

// Also called directly by CreateMainWindow, so it reads both controls itself and uses none of its
// arguments.
int OnMainWndLifetime(GVGUIWindow*, int, int)
{
    GVParticleSystem* system = GVParticleEditor::GetCurrentSystem();
    if (!system)
        return 1;
    // A missing box gives null and counts as unchecked.
    auto* endless = dynamic_cast<GVGUICheckBox*>(GVFindWindow("PSEDITOR_MAINWND_ENDLESSCHECKBOX"));
    if (endless && endless->IsChecked())
    {
        // A negative lifetime marks an endless system; the edit is not read in this case.
        system->SetLifetime(-1.0f);
        return 1;
    }
    const double lifetime = GVParseFloat(GVCaptionOf("PSEDITOR_MAINWND_LIFETIMEEDIT"));
    // Both bounds are excluded: 0.5 is taken, 0 and 10000 are not. A refused value leaves the
    // system's present lifetime as it was.
    if (lifetime > 0.0 && lifetime < 10000.0)
        system->SetLifetime(static_cast<float>(lifetime));
    return 1;
}

int OnMainWndRestart(GVGUIWindow*, int, int)
{
    if (GVParticleSystem* system = GVParticleEditor::GetCurrentSystem())
        system->Restart();
    return 1;
}

int OnMainWndEmitList(GVGUIWindow*, int, int)
{
    GVParticleEditor::Refresh();
    return 1;
}

int OnMainWndNewEmitter(GVGUIWindow*, int, int)
{
    GVParticleSystem* system = GVParticleEditor::GetCurrentSystem();
    if (!system)
        return 1;
    auto emitter = std::make_unique<GVParticleEmitter>();
    // The lowest-sorting particle texture; the default name when there is none.
    const auto& textures = GetParticleManager()->Textures();
    emitter->SetTexture(textures.empty() ? GVString(kNoTexture) : textures.begin()->first);
    emitter->SetName(GVFormat("EMITER_%d", g_NewEmitterCounter));
    ++g_NewEmitterCounter;
    // The move hands the emitter over to the system, so the local pointer is empty from here on.
    system->Emitters().push_back(std::move(emitter));
    GVParticleEditor::Refresh();
    return 1;
}

int OnMainWndDeleteEmitter(GVGUIWindow*, int, int)
{
    GVGUIListBox* list = GVFindList("PSEDITOR_MAINWND_EMITLIST");
    GVParticleSystem* system = GVParticleEditor::GetCurrentSystem();
    if (!list || !system)
        return 1;
    const int row = list->GetSelected();
    auto& emitters = system->Emitters();
    // The row must be valid in the list and in the emitters, since it indexes both. The negative
    // test comes before the cast, which would turn -1 into a huge number.
    if (list->GetItemCount() == 0 || row < 0 || row >= list->GetItemCount() ||
        static_cast<size_t>(row) >= emitters.size())
        return 1;
    emitters[static_cast<size_t>(row)]->Reset();
    emitters.erase(emitters.begin() + row);
    // The row is removed by hand to keep the list in step with the emitters.
    list->DeleteItem(row);
    // Deleting the last of three rows can leave the selection at 2 with two rows left; it then
    // moves to 1. With no rows left the same step gives -1.
    if (list->GetSelected() >= list->GetItemCount())
        list->SetSelected(list->GetItemCount() - 1);
    // The selected row may now stand for another emitter, so the three windows are filled again.
    GVParticleEditor::FillEmitterWindow();
    GVParticleEditor::FillMovementWindow();
    GVParticleEditor::FillVisualizationWindow();
    return 1;
}

/*
 * Runs the particle editor against fake services, so that a test acts on it through GUI input and
 * reads the result from controls or from the particle data. The constructor wires up the services
 * and writes the pictures. Start then creates the editor, and Frame needs that pointer, so it must
 * come after Start. The input helpers turn a control id into a screen position and feed mouse or
 * key events to the GUI manager. The query helpers look controls up by id and answer with a
 * fallback value when the lookup fails.
 */
#include "tests/tools/particle_editor/PsEditorTestEnvironment.h"

#include "engine/core/GVAppHooks.h"
#include "engine/core/GVPoint.h"
#include "engine/gui/GVGUICheckBox.h"
#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUISlider.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleSystem.h"
#include "tests/fakes/GuiCursor.h"

std::string MakeTga(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::string bytes(18, '\0');
    bytes[2] = 2; // uncompressed true colour
    // Sizes are stored low byte first: a width of 256 gives 0 here and 1 in the next byte. The
    // largest side that fits is 65535.
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 8; // eight alpha bits, bottom-up
    for (int i = 0; i < width * height; ++i)
    {
        // Targa keeps the colour bytes in blue, green, red order, so the parameters are written in
        // reverse.
        bytes.push_back(static_cast<char>(b));
        bytes.push_back(static_cast<char>(g));
        bytes.push_back(static_cast<char>(r));
        bytes.push_back(static_cast<char>(a));
    }
    return bytes;
}

PsEditorTest::PsEditorTest()
{
    // The mode is a global that outlives the fixture, so the old value is kept for the destructor
    // to put back.
    m_SavedMode = g_ParticleEditorMode;
    g_ParticleEditorMode = 1;
    settings.Width = 1024;
    settings.Height = 768;
    services.Set(&settings, &render, &fonts, &gui, &input, &files, &codecs, &particles);
    codecs.RegisterCodec(&tga);

    directory.WriteFile("Data/font_base_1.tga", MakeTga(256, 256));
    directory.WriteFile("Data/ps/b.tga", MakeTga(16, 16));
    directory.WriteFile("Data/ps/c.tga", MakeTga(16, 16));
    directory.WriteFile("Data/ps/d.tga", MakeTga(16, 16));
}

PsEditorTest::~PsEditorTest()
{
    // The pointer is still null when a test never called Start. The global is cleared too, so it
    // does not point at a deleted editor.
    if (editor)
    {
        editor->Shutdown();
        delete editor;
        g_ParticleEditor = nullptr;
    }
    // This body runs before the members are destroyed, so the managers let go of their contents
    // while the render system and services still exist.
    gui.Release();
    fonts.Release();
    particles.Clear();
    g_ParticleEditorMode = m_SavedMode;
}

void PsEditorTest::Start()
{
    editor = new GVParticleEditor;
    // Set before Init, so code that runs during Init already finds this editor through the global.
    g_ParticleEditor = editor;
    editor->Init();
}

void PsEditorTest::Frame()
{
    editor->Update();
    editor->Render();
}

void PsEditorTest::MoveTo(int x, int y)
{
    MoveGuiCursorTo(gui, input, x, y);
}

void PsEditorTest::Click()
{
    ClickGuiButton(gui, input);
}

void PsEditorTest::ClickControl(const std::string& id)
{
    GVGUIWindow* control = Window(id);
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // statement.
    ASSERT_NE(control, nullptr) << id;
    const GVPoint at = control->GetScreenPos(nullptr);
    ClickAt(at.x + control->Width() / 2, at.y + control->Height() / 2);
}

void PsEditorTest::Key(unsigned char scanCode)
{
    // Press and release are processed in separate passes, so the GUI handles the key going down
    // before it sees it come up.
    input.Push(GV_INPUT_KEY_DOWN, scanCode);
    Process();
    input.Push(GV_INPUT_KEY_UP, scanCode);
    Process();
}

void PsEditorTest::TypeInto(const std::string& id, const std::string& text)
{
    GVGUIWindow* control = Window(id);
    ASSERT_NE(control, nullptr) << id;
    const GVPoint at = control->GetScreenPos(nullptr);
    MoveTo(at.x + control->Width() / 2, at.y + control->Height() / 2);
    for (char c : text)
    {
        // Looks the key up backwards, trying codes 1 to 255 until the GUI manager maps one to this
        // character. If none does, the code ends at 256 and the assert stops the typing, with the
        // earlier characters already sent.
        int scanCode = 1;
        while (scanCode < 256 && !(gui.IsPrintableKey(static_cast<unsigned char>(scanCode)) &&
                                   gui.KeyToChar(static_cast<unsigned char>(scanCode)) == static_cast<unsigned char>(c)))
            ++scanCode;
        ASSERT_LT(scanCode, 256) << "no key types " << c;
        Key(static_cast<unsigned char>(scanCode));
    }
}

void PsEditorTest::Backspaces(const std::string& id, int count)
{
    GVGUIWindow* control = Window(id);
    ASSERT_NE(control, nullptr) << id;
    const GVPoint at = control->GetScreenPos(nullptr);
    // A key event carries no control id, so the cursor has to be over the control first.
    MoveTo(at.x + control->Width() / 2, at.y + control->Height() / 2);
    for (int i = 0; i < count; ++i)
        Key(0x0E);
}

void PsEditorTest::DragSlider(const std::string& id, int x)
{
    GVGUIWindow* control = Window(id);
    ASSERT_NE(control, nullptr) << id;
    const GVPoint at = control->GetScreenPos(nullptr);
    const int y = at.y + control->Height() / 2;
    // The press lands at the control's middle, while x counts from its left edge. With the slider
    // at 100 and 200 wide, an x of 30 drags from 200 to 130.
    MoveTo(at.x + control->Width() / 2, y);
    input.Press(1);
    Process();
    MoveTo(at.x + x, y);
    input.ReleaseButton(1);
    Process();
}

GVGUIWindow* PsEditorTest::Window(const std::string& id)
{
    return gui.GetWindow(id);
}

std::string PsEditorTest::Caption(const std::string& id)
{
    GVGUIWindow* window = Window(id);
    // The marker carries the id, so a failed text comparison tells which control was not found.
    return window ? window->GetCaption() : "<missing " + id + ">";
}

bool PsEditorTest::Visible(const std::string& id)
{
    GVGUIWindow* window = Window(id);
    return window && window->IsVisible();
}

bool PsEditorTest::Checked(const std::string& id)
{
    auto* box = dynamic_cast<GVGUICheckBox*>(Window(id));
    return box && box->IsChecked();
}

float PsEditorTest::SliderValue(const std::string& id)
{
    auto* slider = dynamic_cast<GVGUISlider*>(Window(id));
    // The same value stands for a missing control and for one that is not a slider.
    return slider ? slider->GetValue() : -12345.0f;
}

float PsEditorTest::SliderMax(const std::string& id)
{
    auto* slider = dynamic_cast<GVGUISlider*>(Window(id));
    return slider ? slider->GetMax() : -12345.0f;
}

// The result is empty both for a list without rows and for an id that is no list box.
std::vector<std::string> PsEditorTest::ListRows(const std::string& id)
{
    std::vector<std::string> rows;
    if (auto* list = dynamic_cast<GVGUIListBox*>(Window(id)))
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows.push_back(list->GetItem(i));
    return rows;
}

int PsEditorTest::ListSelected(const std::string& id)
{
    auto* list = dynamic_cast<GVGUIListBox*>(Window(id));
    return list ? list->GetSelected() : -12345;
}

GVParticleSystem* PsEditorTest::System()
{
    return particles.Systems().empty() ? nullptr : particles.Systems().front();
}

GVParticleEmitter* PsEditorTest::Emitter(size_t index)
{
    GVParticleSystem* system = System();
    if (!system || index >= system->Emitters().size())
        return nullptr;
    // The system keeps ownership; the pointer is good only as long as the emitter stays in it.
    return system->Emitters()[index].get();
}

size_t PsEditorTest::EmitterCount()
{
    return System() ? System()->Emitters().size() : 0;
}

void PsEditorTest::SetEffectName(const std::string& name)
{
    // The name edit has no callback: setting its text is what typing ends in.
    if (GVGUIWindow* edit = Window("PSEDITOR_MAINWND_NAMEEDIT"))
        edit->SetCaption(name);
}

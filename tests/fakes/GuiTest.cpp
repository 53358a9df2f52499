/*
 * Assembles a working GUI out of fakes before each test and takes it down afterwards. The
 * constructor installs the services, then the sound manager, then the font the GUI is told to use.
 * Input helpers drive the GUI, and the two list helpers read what the backend and renderer
 * recorded.
 */
#include "tests/fakes/GuiTest.h"

#include "engine/image/GVImage.h"
#include "tests/fakes/GuiCursor.h"

#include <memory>

namespace
{
// A 256 x 256 sheet whose every glyph inks the first 8 columns of its cell.
void MakeFixedWidthSheet(GVImage& sheet)
{
    sheet.Allocate(29, 256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            sheet.SetPixel(x, y, (x % 16) < 8 ? GVColor(255, 255, 255, 255) : GVColor(0, 0, 0, 0));
}
}

GuiTest::GuiTest()
{
    settings.Width = 800;
    settings.Height = 600;
    services.Set(&settings, &render, &fonts, &gui, &input);

    auto backend = std::make_unique<FakeSoundBackend>();
    // The plain pointer is taken before the move empties backend; it is valid until sound is
    // deleted.
    soundBackend = backend.get();
    sound = new GVSoundManager(std::move(backend));
    sound->Init();
    sound->LoadSample("click.wav", "SND_BTNCLICK");
    services.Set(sound);

    GVImage sheet;
    MakeFixedWidthSheet(sheet);
    fonts.CreateFont("FONT_TEST", &sheet);
    gui.SetFontName("FONT_TEST");
}

GuiTest::~GuiTest()
{
    gui.Release();
    fonts.Release();
    delete sound;
}

void GuiTest::MoveTo(int x, int y)
{
    MoveGuiCursorTo(gui, input, x, y);
}

void GuiTest::Click(int button)
{
    ClickGuiButton(gui, input, button);
}

std::vector<std::string> GuiTest::PlayedFiles() const
{
    return soundBackend->PlayedFiles();
}

std::vector<std::string> GuiTest::DrawnTexts() const
{
    std::vector<std::string> texts;
    for (const RecordingRenderSystem::Text& text : render.Texts())
        texts.push_back(text.String);
    return texts;
}

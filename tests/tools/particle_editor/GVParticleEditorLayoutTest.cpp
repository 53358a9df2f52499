// The editor's windows as the user sees them, with the generated base font:
// no label lies over a field or over another label, and every label stands
// inside its window under the caption strip, at each window size the editor
// runs in.
#include "tests/tools/particle_editor/PsEditorTestEnvironment.h"

#include "engine/core/GVPoint.h"
#include "engine/gui/GVGUIDraw.h"
#include "engine/gui/GVGUISlider.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVGUIFont.h"
#include "engine/serialize/zip/GVZipArchiveCodec.h"
#include "tools/particle_editor/GVColorBox.h"
#include "tools/particle_editor/GVParticleEditorCallbacks.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Height of the strip a framed window draws its caption in.
constexpr int kCaptionStrip = 20;
// A slider draws only its groove and a knob of radius 7 (with its outline)
// about its middle row; the rest of its rectangle stays empty.
constexpr int kKnobReach = 8;

struct Box
{
    int x0, y0, x1, y1;
    std::string id;

    bool Overlaps(const Box& other) const
    {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    bool Inside(const Box& outer) const
    {
        return x0 >= outer.x0 && x1 <= outer.x1 && y0 >= outer.y0 && y1 <= outer.y1;
    }
    std::string Text() const
    {
        std::ostringstream out;
        out << id << " (" << x0 << ".." << x1 << " x " << y0 << ".." << y1 << ")";
        return out.str();
    }
};

struct Size
{
    int width, height;
};

// The editor over the generated data's archive, so its labels are drawn in
// the real base font, in a window of the parameter's size.
class PsEditorLayout : public PsEditorTest, public ::testing::WithParamInterface<Size>
{
protected:
    void SetUp() override
    {
        const std::filesystem::path archive = std::filesystem::path(KELVARA_DATA_DIR) / "kelvara.zip";
        if (!std::filesystem::exists(archive))
            GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
        std::filesystem::remove(directory.Path() / "Data" / "font_base_1.tga");
        std::filesystem::create_symlink(archive, directory.Path() / "Data" / "kelvara.zip");
        files.RegisterArchiveCodec(&zip);
        settings.Width = GetParam().width;
        settings.Height = GetParam().height;
        Start();
        m_Sheet.reset(codecs.LoadImage("font_base_1.tga"));
        ASSERT_NE(m_Sheet, nullptr);
        ASSERT_TRUE(fonts.HasFont("FONT_BASE_1"));
    }

    // The rectangle a label's letters cover on the screen: its text width from
    // its position, and the rows of its glyph cells that hold ink (the cells
    // are drawn whole, but only the ink shows).
    Box LabelBox(GVGUIStatic& label)
    {
        const GVPoint at = label.GetScreenPos(nullptr);
        const GVString text = label.GetCaption();
        const int width = GVGUIDraw::TextWidth(fonts.GetFont("FONT_BASE_1"), label.GetFontHeight(), text);
        const int cell = m_Sheet->GetLevel(0)->Width / 16;
        int low = cell, high = -1;
        for (const char ch : text)
        {
            const auto code = static_cast<unsigned char>(ch);
            const int left = (code % 16) * cell;
            const int bottom = (15 - code / 16) * cell;
            for (int k = 0; k < cell; ++k)
                for (int x = left; x < left + cell; ++x)
                    if (m_Sheet->GetAlpha(x, bottom + k) != 0)
                    {
                        low = std::min(low, k);
                        high = std::max(high, k);
                        break;
                    }
        }
        if (high < 0)
            return {at.x, at.y, at.x, at.y, label.GetName()};
        const double scale = static_cast<double>(label.GetFontHeight()) / cell;
        return {at.x, at.y + static_cast<int>(std::floor(low * scale)), at.x + width,
                at.y + static_cast<int>(std::ceil((high + 1) * scale)), label.GetName()};
    }

    SERIALIZE::GVZipArchiveCodec zip;

private:
    struct ImageDeleter
    {
        void operator()(GVImage* image) const
        {
            image->Release();
            delete image;
        }
    };
    std::unique_ptr<GVImage, ImageDeleter> m_Sheet;
};
}

TEST_P(PsEditorLayout, NoLabelLiesOverAFieldOrAnotherLabelAndEachStaysInItsWindow)
{
    // Every window on show: an emitter selected and the back-colour window open.
    OnMainWndNewEmitter(nullptr, 0, 0);
    editor->CreateBackColorWindow();
    const char* windows[] = {"PSEDITOR_MAINWND", "PSEDITOR_EMITEREDITWND", "PSEDITOR_MOVEMENTWND",
                             "PSEDITOR_VISUALIZATIONEWND", "PSEDITOR_BACKCOLORWND"};
    for (const char* id : windows)
    {
        SCOPED_TRACE(id);
        GVGUIWindow* window = Window(id);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsVisible());
        const GVPoint at = window->GetScreenPos(nullptr);
        const Box client{at.x, at.y, at.x + window->Width(), at.y + window->Height() - kCaptionStrip, id};
        std::vector<Box> labels, fields;
        for (GVGUIWindow* child : *window->GetChildren())
        {
            const GVPoint p = child->GetScreenPos(nullptr);
            auto* label = dynamic_cast<GVGUIStatic*>(child);
            if (label && !dynamic_cast<GVColorBox*>(child))
                labels.push_back(LabelBox(*label));
            else if (dynamic_cast<GVGUISlider*>(child))
            {
                const int middle = p.y + child->Height() / 2;
                fields.push_back({p.x, middle - kKnobReach, p.x + child->Width(), middle + kKnobReach, child->GetName()});
            }
            else
                fields.push_back({p.x, p.y, p.x + child->Width(), p.y + child->Height(), child->GetName()});
        }
        ASSERT_FALSE(labels.empty());
        for (size_t i = 0; i < labels.size(); ++i)
        {
            EXPECT_TRUE(labels[i].Inside(client)) << labels[i].Text() << " outside " << client.Text();
            for (const Box& field : fields)
                EXPECT_FALSE(labels[i].Overlaps(field)) << labels[i].Text() << " over " << field.Text();
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].Overlaps(labels[j])) << labels[i].Text() << " over " << labels[j].Text();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, PsEditorLayout,
                         ::testing::Values(Size{800, 600}, Size{1024, 768}, Size{1280, 1024}),
                         [](const ::testing::TestParamInfo<Size>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

/*
 * Checks the text form of a particle system: written from an object, read back, and read when the
 * text is foreign, damaged or cut short. The example file is the base for many of the tests;
 * Replace and CutBefore alter copies of its text, and Read applies each to a system. Bad text
 * falls into two kinds: a broken header makes Read return false and leaves the system alone, while
 * a break further on still returns true and keeps what came before. Comparing rewritten text with
 * the example checks the written values all at once.
 */
#include "engine/media/GVParticleEffectFile.h"

#include "engine/media/GVParticleSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::string Golden()
{
    // Read in binary so that line ends are compared as stored in the file.
    std::ifstream in(std::string(KELVARA_GOLDEN_DIR) + "/particles/default_effect", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Read(const std::string& text, GVParticleSystem* system)
{
    return GVParticleEffectFile::Read(text.data(), text.size(), system);
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text, such as a line end turned into CRLF, does not loop forever. Text that does not occur
    // leaves the result unchanged.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The golden file cut right before the line that starts with the key.
std::string CutBefore(const std::string& key) { return Golden().substr(0, Golden().find(key)); }

// A system whose every value differs from the defaults.
void FillUnusual(GVParticleSystem& system)
{
    system.SetLifetime(-1.0f);
    for (int n = 0; n < 2; ++n)
    {
        GVParticleEmitter* e = system.AddEmitter();
        const float k = static_cast<float>(n + 1);
        e->SetName("SPARKS_" + std::to_string(n));
        e->SetRenderable(n);
        e->SetEmission(40 * (n + 1));
        e->SetLife(0.25f * k, 0.75f * k);
        e->SetStartMin(GVVector2{0.125f * k, 0.2f});
        e->SetStartMax(GVVector2{0.3f, 0.9f / k});
        e->SetDirection(-45.5f * k);
        e->SetSpread(12.345678f);
        e->SetSpeedLin(1.5f, 99.25f * k);
        e->SetSpeedAng(-10.0f, 10.0f * k);
        e->SetGravity(3.0f, -250.0f * k);
        e->SetAccelLin(-2.0f, 7.0f);
        e->SetAccelAng(0.5f, 1.5f);
        e->SetSize(64.0f, 2.0f * k, 0.333333f);
        e->SetSpin(1.0f, 2.0f, 3.0f);
        e->SetAlpha(0.8f, 0.1f, 0.05f);
        e->SetBeginColor(10, 20, static_cast<uint8_t>(30 * k), 7);
        e->SetEndColor(200, 100, 50, 9 * n);
        e->SetTexture("snow_" + std::to_string(n) + ".tga");
    }
}
}

TEST(GVParticleEffectFile, ADefaultSystemIsWrittenAsTheExampleFile)
{
    GVParticleSystem system;
    system.AddEmitter();
    // Equality to the byte: changing a default or the layout of the text breaks this test until
    // the example is changed with it.
    EXPECT_EQ(Golden(), GVParticleEffectFile::Write(system));
}

TEST(GVParticleEffectFile, WritingAndReadingBackKeepsEveryValue)
{
    GVParticleSystem original;
    FillUnusual(original);
    const std::string text = GVParticleEffectFile::Write(original);
    EXPECT_NE(std::string::npos, text.find("PSLIFETIME = -1.000000\n"));

    GVParticleSystem copy;
    ASSERT_TRUE(Read(text, &copy));
    EXPECT_EQ(-1.0f, copy.GetLifetime());
    ASSERT_EQ(2u, copy.Emitters().size());
    // Writing the copy again covers the written fields together: one that was not read back would
    // keep its default and change the text.
    EXPECT_EQ(text, GVParticleEffectFile::Write(copy));

    // Within the six decimals of the text.
    const GVParticleEmitter& a = *original.Emitters()[1];
    const GVParticleEmitter& b = *copy.Emitters()[1];
    float a1, a2, a3, b1, b2, b3;
    a.GetSize(&a1, &a2, &a3);
    b.GetSize(&b1, &b2, &b3);
    // Rounding to six decimals shifts a value by at most 0.0000005.
    EXPECT_NEAR(a3, b3, 1e-6f);
    a.GetSpread(&a1);
    b.GetSpread(&b1);
    // Wider than above, since floats near 12 are themselves about 0.000001 apart.
    EXPECT_NEAR(a1, b1, 1e-5f);
    GVVector2 startA, startB;
    a.GetStartMax(&startA);
    b.GetStartMax(&startB);
    EXPECT_NEAR(startA.y, startB.y, 1e-6f);
    EXPECT_EQ("SPARKS_1", b.GetName());
    EXPECT_EQ("snow_1.tga", b.GetTexture());
    uint8_t r, g, bl;
    int variance;
    b.GetBeginColor(&r, &g, &bl, &variance);
    EXPECT_EQ((std::vector<int>{10, 20, 60, 7}), (std::vector<int>{r, g, bl, variance}));
    b.GetEndColor(&r, &g, &bl, &variance);
    EXPECT_EQ((std::vector<int>{200, 100, 50, 9}), (std::vector<int>{r, g, bl, variance}));
}

TEST(GVParticleEffectFile, WhiteSpaceAndLineEndsMayDiffer)
{
    const std::string golden = Golden();
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"CRLF line ends", Replace(golden, "\n", "\r\n")},
        {"tab indents and empty lines", Replace(golden, "\n", "\n\n\t")},
        {"blanks around the signs and brackets", Replace(Replace(golden, " = ", "  =\t"), ")(", ")  (")},
        {"no blanks at all", Replace(Replace(golden, " = ", "="), "[ EMITER_0 ]", "[EMITER_0]")},
        {"no line end at the end", golden.substr(0, golden.size() - 1)},
    };
    for (const auto& c : cases)
    {
        GVParticleSystem system;
        ASSERT_TRUE(Read(c.text, &system)) << c.what;
        EXPECT_EQ(golden, GVParticleEffectFile::Write(system)) << c.what;
    }
}

TEST(GVParticleEffectFile, ColourValuesKeepTheirLow8Bits)
{
    GVParticleSystem system;
    // 256 is 0x100 and keeps 0, -1 has all bits set and keeps 255, and 511 is 0x1FF and keeps 255.
    // The variance of 25 comes from the unchanged rest of the line.
    ASSERT_TRUE(Read(Replace(Golden(), "COLORBEG = (255)(255)(0)", "COLORBEG = (256)(-1)(511)"), &system));
    uint8_t r, g, b;
    int variance;
    system.Emitters()[0]->GetBeginColor(&r, &g, &b, &variance);
    EXPECT_EQ(0, r);
    EXPECT_EQ(255, g);
    EXPECT_EQ(255, b);
    EXPECT_EQ(25, variance);
}

TEST(GVParticleEffectFile, NamesWithBlanksSurviveARoundTrip)
{
    GVParticleSystem original;
    GVParticleEmitter* e = original.AddEmitter();
    // The two blanks inside the name have to be kept, while the one blank next to each bracket
    // belongs to the layout and must not enter the name.
    e->SetName("BIG  SPARKS");
    e->SetTexture("snow flake.tga");
    original.AddEmitter()->SetName("SECOND");
    const std::string text = GVParticleEffectFile::Write(original);
    EXPECT_NE(std::string::npos, text.find("\n[ BIG  SPARKS ]\n"));

    GVParticleSystem copy;
    ASSERT_TRUE(Read(text, &copy));
    ASSERT_EQ(2u, copy.Emitters().size());
    EXPECT_EQ("BIG  SPARKS", copy.Emitters()[0]->GetName());
    EXPECT_EQ("snow flake.tga", copy.Emitters()[0]->GetTexture());
    EXPECT_EQ("SECOND", copy.Emitters()[1]->GetName());
}

TEST(GVParticleEffectFile, TextThatIsNotAnEffectFileChangesNothing)
{
    // The file's key is spelt EMITERSCOUNT, so the usual spelling is the wrong one here. The C
    // number functions accept nan and inf, so these have to be refused separately.
    const std::string cases[] = {
        "",
        "hello world\n",
        Replace(Golden(), "//DO NOT", "//DON'T"),
        CutBefore("PSLIFETIME"),
        Replace(Golden(), "PSLIFETIME = 10.000000", "PSLIFETIME = ten"),
        Replace(Golden(), "EMITERSCOUNT", "EMITTERSCOUNT"),
        Replace(Golden(), "PSLIFETIME = 10.000000", "PSLIFETIME = nan"),
        Replace(Golden(), "PSLIFETIME = 10.000000", "PSLIFETIME = inf"),
    };
    for (const std::string& text : cases)
    {
        GVParticleSystem system;
        system.SetLifetime(3.0f);
        EXPECT_FALSE(Read(text, &system)) << text;
        // The lifetime line is fine in the EMITTERSCOUNT case, so its 10 may be stored only after
        // the count line has been accepted as well.
        EXPECT_EQ(3.0f, system.GetLifetime());
        EXPECT_TRUE(system.Emitters().empty());
    }
}

TEST(GVParticleEffectFile, ReadingStopsAtTheFirstLineThatDoesNotMatchAndKeepsWhatWasRead)
{
    const std::string two = Replace(Golden(), "EMITERSCOUNT = 1", "EMITERSCOUNT = 2") +
                            "\n[ SECOND ]\nRENDERABLE = 0\nEMISSION = 7\nLIFE = (4.0)(5.0)\n";
    const struct
    {
        const char* what;
        std::string text;
        // A section counts as soon as its name line is read, so a break inside it still leaves an
        // emitter; a name line that is refused leaves none.
        size_t emitters;
    } cases[] = {
        {"the count is larger than the sections", Replace(Golden(), "EMITERSCOUNT = 1", "EMITERSCOUNT = 9"), 1},
        {"the file ends after the count", CutBefore("\n[ EMITER_0"), 0},
        {"a negative count", Replace(Golden(), "EMITERSCOUNT = 1", "EMITERSCOUNT = -4"), 0},
        {"a misspelt key", Replace(Golden(), "DIRECTION", "DIRECTON"), 1},
        {"a second section cut short", two, 2},
        {"a name longer than 255 characters", Replace(Golden(), "EMITER_0", std::string(300, 'N')), 0},
        {"a number that is not finite", Replace(Golden(), "SPREAD = 360.000000", "SPREAD = -inf"), 1},
    };
    for (const auto& c : cases)
    {
        GVParticleSystem system;
        ASSERT_TRUE(Read(c.text, &system)) << c.what;
        EXPECT_EQ(c.emitters, system.Emitters().size()) << c.what;
        EXPECT_EQ(10.0f, system.GetLifetime()) << c.what;
    }

    // The broken section keeps the lines before the break and defaults after it.
    GVParticleSystem system;
    // EMISSION comes before the broken key and is changed to 12, so a value that was read can be
    // told from the default of 250.
    ASSERT_TRUE(Read(Replace(Replace(Golden(), "DIRECTION", "DIRECTON"), "EMISSION = 250", "EMISSION = 12"), &system));
    const GVParticleEmitter& e = *system.Emitters()[0];
    float direction, spread;
    e.GetDirection(&direction);
    e.GetSpread(&spread);
    EXPECT_EQ(12, e.GetEmission());
    // DIRECTION was not recognised and SPREAD lies after the break, so both show their defaults.
    EXPECT_EQ(90.0f, direction);
    EXPECT_EQ(360.0f, spread);

    // The second, cut-short section starts from the defaults, not from the first.
    GVParticleSystem cut;
    ASSERT_TRUE(Read(Replace(two, "EMISSION = 250", "EMISSION = 99"), &cut));
    const GVParticleEmitter& second = *cut.Emitters()[1];
    float lifeMin, lifeMax, sizeStart, sizeEnd, sizeVariance;
    int renderable;
    second.GetLife(&lifeMin, &lifeMax);
    second.GetSize(&sizeStart, &sizeEnd, &sizeVariance);
    second.GetRenderable(&renderable);
    EXPECT_EQ("SECOND", second.GetName());
    EXPECT_EQ(0, renderable);
    EXPECT_EQ(7, second.GetEmission());
    EXPECT_EQ(4.0f, lifeMin);
    EXPECT_EQ(5.0f, lifeMax);
    // SIZE and TEXTURE are never reached in the second section, so 25 and NO_TEXTURE_! are the
    // defaults.
    EXPECT_EQ(25.0f, sizeStart);
    EXPECT_EQ("NO_TEXTURE_!", second.GetTexture());
}

TEST(GVParticleEffectFile, TheEmitterCountIsCapped)
{
    GVParticleSystem many;
    for (int n = 0; n < GVParticleEffectFile::kMaxEmitters + 5; ++n)
        many.AddEmitter();
    const std::string text = GVParticleEffectFile::Write(many);
    GVParticleSystem system;
    ASSERT_TRUE(Read(text, &system));
    // Sections past the limit are ignored, and Read still succeeds.
    EXPECT_EQ(static_cast<size_t>(GVParticleEffectFile::kMaxEmitters), system.Emitters().size());

    GVParticleSystem huge;
    // Far above what 32 bits hold: a conversion that wrapped could give a negative or a wrong
    // small count, yet the one section present must still be read.
    ASSERT_TRUE(Read(Replace(Golden(), "EMITERSCOUNT = 1", "EMITERSCOUNT = 99999999999999"), &huge));
    EXPECT_EQ(1u, huge.Emitters().size());
}

TEST(GVParticleEffectFile, ReadTellsWhereAnIncompleteFileStopped)
{
    // The golden file: the header on lines 1-6, its one emitter's section from
    // line 7 ("[ EMITER_0 ]") to line 26 (TEXTURE).
    const std::string golden = Golden();
    struct Case
    {
        const char* what;
        std::string text;
        bool complete;
        int started, whole, line;
        bool atEnd;
    };
    const Case cases[] = {
        {"whole", golden, true, 1, 1, 26, true},
        {"cut before SIZE", CutBefore("SIZE"), false, 1, 0, 19, true},
        {"a broken line", Replace(golden, "SPREAD =", "SPREAD :"), false, 1, 0, 14, false},
        {"one of two", Replace(golden, "EMITERSCOUNT = 1", "EMITERSCOUNT = 2"), false, 1, 1, 26, true},
        {"no section at all", CutBefore("[ EMITER_0 ]"), false, 0, 0, 5, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GVParticleSystem system;
        GVParticleEffectFile::ReadEnd end;
        // True even for an incomplete file, because the header was fine; only end tells the
        // difference.
        ASSERT_TRUE(GVParticleEffectFile::Read(c.text.data(), c.text.size(), &system, &end));
        EXPECT_EQ(c.complete, end.Complete);
        EXPECT_EQ(c.started, end.Started);
        EXPECT_EQ(c.whole, end.Whole);
        EXPECT_EQ(static_cast<int>(system.Emitters().size()), end.Started);
        EXPECT_EQ(c.line, end.Line);
        EXPECT_EQ(c.atEnd, end.AtEndOfText);
    }
}

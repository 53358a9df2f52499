// One fixed board drawn through the Direct3D 8 render system on the software
// device and compared with its golden picture: plates of every ice level,
// frame pieces around an irregular shape with holes and diagonal corners,
// crystals in several animation frames, locks, lock animations, an ice shard,
// score-ups, a hint arrow, the red bar of a locked drag row and the end
// picture fading in. The board's own two atlases come from files read through
// the files manager and the image codecs; the world's textures are put in its
// caches.
//
// KELVARA_UPDATE_GOLDEN=1 writes the golden picture instead of comparing.
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecBMP.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/image/GVStandardImageCodecs.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "engine/serialize/GVFilesManager.h"
#include "platform/render_d3d8/SD8Device.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/game/board/BoardTestKit.h"
#include "tests/game/board/BoardTestPictures.h"
#include "tests/platform/render_d3d8/D3D8TestScene.h"
#include "tests/support/image/TestGolden.h"
#include "tests/support/image/TestImageDiff.h"
#include "tests/support/image/TestImageFiles.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

namespace
{
// A pixel matches when each channel is within 3 of the golden one: the border
// atlas goes through JPEG, whose decoders may round its plain cells a unit or
// two differently, and bilinear sampling rounds in the last bit. Beyond that,
// at most 32 pixels of the 786,432 (0.004 %) may differ, for edge pixels of the
// turned ice shard whose coverage hangs on the last bit of a sine. The
// smallest fault this must catch, a crystal one frame off, changes about a
// thousand pixels, a missing frame piece two thousand (see the second test).
constexpr int kChannelTolerance = 3;
constexpr int kMaxDifferingPixels = 32;

const char* const kItemIds[8] = {"KVR_ITEM_01", "KVR_ITEM_02", "KVR_ITEM_03", "KVR_ITEM_04",
                                 "KVR_ITEM_05", "KVR_ITEM_06", "KVR_ITEM_07", "KVR_ITEM_08"};

std::string GoldenPath()
{
    return std::string(KELVARA_GOLDEN_DIR) + "/board/board_frame.png";
}

class BoardGoldenFrame : public BoardTest
{
protected:
    void SetUp() override
    {
        if (!scene.Ok())
            GTEST_SKIP() << "no SDL dummy video: " << SDL_GetError();
        dataServices.Set(&files, &codecManager);
        codecs.RegisterWith(codecManager);
        WriteBoardFiles();
        PutInCache(world->texturesDialog, "KVR_LOCK_ANIM_TEX", LockPicture());
        PutInCache(world->texturesKept, "KVR_REDLINEHOR_TEX", RedBarPicture(true));
        PutInCache(world->texturesKept, "KVR_REDLINEVER_TEX", RedBarPicture(false));
        PutInCache(world->texturesKept, "KVR_SCOREUP_TEX", ScoreUpPicture());
        PutInCache(world->texturesKept, "KVR_HINTARROWHOR_TEX", HintArrowPicture(true));
        PutInCache(world->texturesKept, "KVR_HINTARROWVER_TEX", HintArrowPicture(false));
        PutInCache(world->texturesKept, "KVR_TEX_LEVELCOMPLETE", EndPicture());
        for (int type = 0; type < 8; ++type)
            PutInCache(world->texturesKept, kItemIds[type], CrystalSheetPicture(type));
        SetUpBoard();
    }

    ~BoardGoldenFrame() override
    {
        // The textures the board made itself are in the releasable cache too.
        for (auto* cache : {&world->texturesKept, &world->texturesDialog})
        {
            for (auto& entry : *cache)
            {
                entry.second->Release();
                delete entry.second;
            }
            cache->clear();
        }
    }

    // The plate atlas as a bitmap, the frame-piece atlas as a JPEG with a PNG
    // mask, where the board looks for them.
    void WriteBoardFiles()
    {
        GVImageCodecBMP bmp;
        ASSERT_TRUE(bmp.SaveImage(PlateAtlasPicture().get(), "field_quad_states.bmp"));
        ASSERT_TRUE(WriteTestJpeg(*BorderColourPicture(), (data.Path() / "field_borders.jpg").string(), 100));
        ASSERT_TRUE(WriteTestPng(*BorderAlphaPicture(), (data.Path() / "field_borders_alpha.png").string()));
    }

    void PutInCache(std::map<std::string, GVIRenderTexture*>& cache, const char* id, std::unique_ptr<GVImage> image)
    {
        GVIRenderTexture* texture = scene.RS().CreateTexture(image.get(), &GV_TEXTURE_PARAMS_REPEAT);
        ASSERT_NE(texture, nullptr) << id;
        cache[id] = texture;
    }

    void SetUpBoard()
    {
        board->originX = KVRGameWorld::ScreenScaleX(board->designOffsetX);
        SetBoard({
            ".2513064.0",
            "140627351.",
            "3725_1460.",
            "0614..5270",
            "5230741.63",
            "2471362540",
            "..35204716",
            "..61573..2",
            "3.42160..5",
            ".57023...1",
        });
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (KVRFieldItem* item = Item(x, y))
                    item->ice = (x + y) % 4;
        board->RebuildBorders();
        board->lockAnims.clear();
        board->popEffects.clear();
        board->scoreUps.clear();

        // A crystal bursting, one hovered, one sliding, two locked.
        Item(3, 4)->state = 3;
        Item(3, 4)->frame = 4;
        Item(6, 4)->animation = 0;
        Item(6, 4)->frame = 3;
        Item(1, 8)->animation = 2;
        Item(1, 8)->frame = 5;
        Item(2, 2)->lock = 1;
        Item(8, 6)->lock = 1;
        Item(8, 6)->frame = 2;

        // A lock arriving on (8, 6) and one breaking at a point, both partway.
        KVRLockAnim arriving;
        arriving.row = 9 - 6;
        arriving.column = 8;
        arriving.age = 0.35f;
        arriving.kind = 1;
        board->lockAnims.push_back(arriving);
        KVRLockAnim breaking;
        breaking.x = CenterX(0);
        breaking.y = CenterY(5);
        breaking.age = 0.15f;
        breaking.kind = 0;
        board->lockAnims.push_back(breaking);

        // An ice shard of a level-2 plate flown off to the right of the board,
        // turned and half faded.
        KVRPopEffect shard;
        shard.x = 840.0f;
        shard.y = 560.0f;
        shard.width = static_cast<float>(board->cellWidth);
        shard.height = static_cast<float>(board->cellHeight);
        shard.alpha = 0.55f;
        shard.timeLeft = 0.5f;
        shard.spin = 60.0f;
        shard.ice = 2;
        board->popEffects.push_back(shard);

        // A combo message and a several-groups message, a quarter through.
        board->scoreUps.emplace_back(static_cast<float>(CenterX(6)), static_cast<float>(CenterY(2)), 128.0f, 32.0f,
                                     2, 1.0f);
        board->scoreUps.back().age = 0.25f;
        board->scoreUps.emplace_back(static_cast<float>(CenterX(1)), static_cast<float>(CenterY(9)), 256.0f, 32.0f,
                                     9, 1.0f);
        board->scoreUps.back().age = 0.5f;

        // A hint four cells to the left along row 3.
        board->hintMove = KVRFieldMove{8, 3, 4, 3};
        board->hintShown = 1;
        board->hintVisibility = 0.9f;
        board->hintBlinkPhase = 0;

        // A drag held in row 2, whose run holds the lock on (2, 2).
        board->dragActive = 1;
        board->dragCellX = 4;
        board->dragCellY = 2;
        board->rowLocked = 1;

        // The level won a quarter of a second ago, in Quest.
        board->levelComplete = 1;
        board->endTimer = 0.25f;
    }

    // The frame as the player sees it, in the engine's row order.
    std::unique_ptr<GVImage> DrawFrame()
    {
        scene.Begin(GVColor(24, 40, 32));
        scene.RS().EnableTexturing();
        board->Render();
        scene.End();
        return scene.ReadFrame();
    }

    D3D8TestScene scene{1024, 768};
    TempWorkingDirectory data;
    GVFilesManager files;
    GVStandardImageCodecs codecs;
    GVImageCodecManager codecManager;
    // Declared last: puts the services back before the objects above go.
    ServiceOverride dataServices;
};

TEST_F(BoardGoldenFrame, MatchesTheGoldenPicture)
{
    const std::unique_ptr<GVImage> frame = DrawFrame();
    // The board made both of its atlases from the files.
    EXPECT_NE(world->texturesDialog.count("KVR_FIELDQUAD_STATES_TEX"), 0u);
    EXPECT_NE(world->texturesDialog.count("KVR_FIELDBORDERS_TEX"), 0u);

    const GoldenCheck check =
        CheckGolden(*frame, GoldenPath(), kChannelTolerance, kMaxDifferingPixels, "board_frame");
    ASSERT_TRUE(check.failure.empty()) << check.failure;
    KELVARA_SKIP_IF_GOLDEN_WRITTEN(check);
}

// Each of these small faults must fail the comparison: the tolerance is no
// wider than the smallest thing the golden picture is there to catch.
TEST_F(BoardGoldenFrame, ToleranceStillCatchesSmallFaults)
{
    if (GoldenUpdateRequested())
        GTEST_SKIP() << "the golden picture is being written";
    const std::unique_ptr<GVImage> golden = ReadTestPng(GoldenPath());
    ASSERT_NE(golden, nullptr) << "no golden picture at " << GoldenPath();
    struct Fault
    {
        const char* name;
        std::function<void(KVRField&)> apply;
    };
    const Fault faults[] = {
        {"hovered crystal one frame on", [](KVRField& b) { b.GetItem(6, 4)->frame = 4; }},
        {"empty cell's plate one ice level up", [](KVRField& b) { b.GetItem(4, 7)->ice = (b.GetItem(4, 7)->ice + 1) % 4; }},
        {"diagonal frame piece missing",
         [](KVRField& b) {
             std::erase_if(b.borderPieces, [](const KVRBorderPiece& p) { return p.piece == 13; });
         }},
        {"hint in its other blink frame", [](KVRField& b) { b.hintBlinkPhase = 1; }},
        {"breaking lock not drawn", [](KVRField& b) { b.lockAnims.pop_back(); }},
        {"plates one cell to the right", [](KVRField& b) { b.originX += b.cellWidth; }},
    };
    for (const Fault& fault : faults)
    {
        SetUpBoard();
        fault.apply(*board);
        const TestImageDiff diff = DiffTestImages(*DrawFrame(), *golden, kChannelTolerance);
        EXPECT_GT(diff.differing, kMaxDifferingPixels) << fault.name;
    }
    SetUpBoard();
    EXPECT_LE(DiffTestImages(*DrawFrame(), *golden, kChannelTolerance).differing, kMaxDifferingPixels);
}
}

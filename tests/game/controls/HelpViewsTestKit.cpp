/*
 * Sets a 1024 x 768 window and fills the world's caches with small blank textures, so the help
 * views can look up their pictures and tests can tell them apart by pointer.
 */
#include "tests/game/controls/HelpViewsTestKit.h"

#include "engine/image/GVImage.h"
#include "engine/render/GVIRenderTexture.h"

HelpViewsTest::HelpViewsTest()
{
    settings.Width = 1024;
    settings.Height = 768;
    for (int type = 1; type <= 8; ++type)
        Stand(1, "KVR_ITEM_0" + std::to_string(type));
    Stand(0, "KVR_FIELDQUAD_STATES_TEX");
    Stand(1, "KVR_CURSOR_TEX");
    Stand(1, "KVR_BONUS_01");
    for (int stage = 1; stage <= 5; ++stage)
        Stand(0, "KVR_ICECUBE" + std::to_string(stage) + "_TEX");
    Stand(1, "KVR_LOGICITEMSPREVIEW_TEX");
    Stand(1, "KVRBTN_LOGICSMALL_TEX");
}

GVIRenderTexture* HelpViewsTest::Stand(int kept, const std::string& key)
{
    GVImage image;
    image.Allocate(GV_IMAGE_FORMAT_RGBA, 4, 4);
    GVIRenderTexture* texture = render.CreateTexture(&image, &GV_TEXTURE_PARAMS_CLAMP);
    // The cache takes over the texture; Drop or the base fixture's destructor releases it.
    world->Cache(kept)[key] = texture;
    return texture;
}

void HelpViewsTest::Drop(int kept, const std::string& key)
{
    world->Texture_Release(kept, key);
}

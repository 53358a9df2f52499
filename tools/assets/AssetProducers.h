#pragma once

namespace assets
{

class AssetOutput;

// Each producer adds one family of the game's files to the output. They share
// nothing but the output and may run on separate threads.
void MakeFonts(AssetOutput& out);
void MakeBoardPictures(AssetOutput& out);
void MakeControlPictures(AssetOutput& out);
void MakeDialogPictures(AssetOutput& out);
void MakeScreenPictures(AssetOutput& out);
void MakeBackgrounds(AssetOutput& out);
void MakeWorldPictures(AssetOutput& out);
void MakeParticles(AssetOutput& out);
void MakeSounds(AssetOutput& out);
void MakeMenuMusic(AssetOutput& out);
void MakeGameMusic(AssetOutput& out);
void MakeLevels(AssetOutput& out);

} // namespace assets

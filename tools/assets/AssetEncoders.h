#pragma once

#include "tools/assets/AssetPicture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assets
{

using Bytes = std::vector<uint8_t>;

// File encoders of the generator. Every one is deterministic (no dates, no
// library versions in the output) so two runs give the same bytes.

// Baseline three-component JPEG of the colour channels (alpha ignored).
Bytes EncodeJpeg(const Picture& picture, int quality);
// 8-bit grey PNG of the alpha channel (255 = opaque), no gamma chunk.
Bytes EncodeAlphaPng(const Picture& picture);
// 8-bit RGB PNG of the colour channels, for the contact sheets.
Bytes EncodeRgbPng(const Picture& picture);
// 24-bit BI_RGB bitmap, rows bottom-up padded to four bytes (alpha ignored).
Bytes EncodeBmp24(const Picture& picture);
// Uncompressed true-colour TGA, 32-bit BGRA with a bottom-left origin.
Bytes EncodeTga32(const Picture& picture);
// Ogg Vorbis of interleaved float samples in -1..1.
Bytes EncodeOgg(const std::vector<float>& interleaved, int channels, int rate, float quality);

// Puts colour into the fully transparent pixels from their opaque neighbours, so
// that filtering and mipmaps of a colour picture whose alpha comes from another
// file do not pull dark fringes in at the edges of shapes.
void BleedColour(Picture& picture);

} // namespace assets

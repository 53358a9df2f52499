#pragma once

class GVIRenderTexture;

// The board's own atlases (the cell plates, the frame pieces), which it makes
// itself rather than finding them where the loading screen put them; the help
// pages' miniature boards draw with the same plates and load them the same way.
// The texture is made clamped at the edges, so that the atlas cells do not bleed
// into each other at the borders of the picture, and kept in the game world's
// releasable cache under the id. A present id is answered at once. Null while
// there is no world, a picture does not load or the texture cannot be made; the
// next call tries again (and logs nothing new, see KVRGameWorld::Picture_Load).
// alphaFile may be null for a picture without a mask.
GVIRenderTexture* KVRBoardTexture(const char* id, const char* colourFile, const char* alphaFile);

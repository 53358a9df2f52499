#pragma once

#include "engine/core/GVObject.h"

#include <memory>
#include <string>
#include <vector>

class GVImage;
class GVImageCodec;
class GVImagePrefetch;

// Turns a file name into a GVImage: the codec whose extension matches the
// name's (case-insensitively) is tried first, then, in registration order,
// every other codec whose content test accepts the file. Each problem is
// logged once: a missing file by the files manager, a refused file by the
// codec that refused it. The codecs are registered
// once at start-up and not owned. One global instance, reached through
// GetImageCodecManager().
class GVImageCodecManager : public GVObject
{
public:
    GVImageCodecManager();
    ~GVImageCodecManager() override;

    // Drops the read-ahead and empties the codec list.
    void Release() override;

    // 1 when appended; 0 with the warning "Image codec %s was already
    // registered." when a codec of the same name (case-sensitive) is listed.
    int RegisterCodec(GVImageCodec* codec);
    // A new image the caller owns and deletes, or null. A picture read ahead
    // under the same name is handed over instead of read again.
    GVImage* LoadImage(const std::string& fileName);
    // Reads the files now and decodes them on worker threads (one a core, at
    // most eight), ahead of the loads that will name them; replaces an
    // earlier batch. The loads' outcomes and messages stay those of a load
    // without it.
    void Prefetch(const std::vector<std::string>& fileNames);
    // Waits for the read-ahead and frees every picture no load took.
    void DropPrefetched();

    const std::vector<GVImageCodec*>& GetCodecs() const { return m_Codecs; }

private:
    // Whether the files manager finds the file; logMissing: say so when it does not.
    static bool FileIsThere(const std::string& fileName, bool logMissing);

    std::vector<GVImageCodec*> m_Codecs;
    std::unique_ptr<GVImagePrefetch> m_Prefetch;
};

// The characters after the last "." of the whole name (folders included); empty
// when the name holds no ".".
std::string GetFileExtension(const std::string& name);
// Each byte upper-cased as the C library does in the default locale.
std::string ToUpperCase(const std::string& text);

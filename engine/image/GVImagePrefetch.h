#pragma once

#include "engine/serialize/GVFile.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class GVImage;
class GVImageCodec;

// Pictures read ahead of their loads: the bytes are read through the files
// manager on the thread that starts the batch, decoded by worker threads and
// handed, once, to the first load that names the picture. The files manager
// and the log stay on that thread: a worker logs nothing, and a picture that
// is missing, fails to decode or would have logged is dropped, so that its
// load reads, decodes and reports it as without the read-ahead.
class GVImagePrefetch
{
public:
    GVImagePrefetch();
    ~GVImagePrefetch();
    GVImagePrefetch(const GVImagePrefetch&) = delete;
    GVImagePrefetch& operator=(const GVImagePrefetch&) = delete;

    // Drops what an earlier batch left, reads every named file the files
    // manager has and starts up to workers threads (at least one) decoding
    // them, each with the first of the codecs whose extension is the name's.
    void Start(const std::vector<std::string>& fileNames, const std::vector<GVImageCodec*>& codecs, int workers);
    // The decoded picture (the caller owns it), waiting for its worker when
    // needed; null when the batch does not hold the name or its decode failed
    // or logged. A picture no worker has begun is decoded on the calling
    // thread. Each name is answered once.
    GVImage* Take(const std::string& fileName);
    // Waits for the workers and frees every picture not taken.
    void Clear();

private:
    enum class State
    {
        Queued,
        Decoding,
        Done,
        Taken,
    };

    struct Entry
    {
        std::string name;
        GVImageCodec* codec = nullptr;
        SERIALIZE::GVFilePtr file;
        std::unique_ptr<GVImage> image;
        State state = State::Queued;
    };

    void Work();
    // The entry's picture, its file freed; null when the decode failed or logged.
    static std::unique_ptr<GVImage> Decode(Entry& entry);

    std::mutex m_Mutex;
    std::condition_variable m_Decoded;
    std::vector<Entry> m_Entries;
    std::unordered_map<std::string, size_t> m_Index;
    size_t m_Next = 0;
    std::vector<std::thread> m_Workers;
};

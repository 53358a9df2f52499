/*
 * Decodes pictures ahead of their loads. Start reads the files on the calling thread and queues an
 * entry for each usable one; the workers move entries from Queued through Decoding to Done, and
 * Take or Clear marks them Taken. The mutex guards the states and m_Next, while decoding runs
 * outside it. A decode that fails or logs leaves no image, so that the ordinary load repeats it
 * and reports. Start and Clear must not run during a Take, which keeps a reference to its entry.
 */
#include "engine/image/GVImagePrefetch.h"

#include "engine/core/GVQuietLog.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodec.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/serialize/GVFilesManager.h"

#include <algorithm>

GVImagePrefetch::GVImagePrefetch() = default;

GVImagePrefetch::~GVImagePrefetch()
{
    Clear();
}

void GVImagePrefetch::Start(const std::vector<std::string>& fileNames, const std::vector<GVImageCodec*>& codecs,
                            int workers)
{
    Clear();
    GVFilesManager* files = GetFilesManager();
    if (files == nullptr)
        return;
    for (const std::string& name : fileNames)
    {
        if (m_Index.count(name) != 0)
            continue;
        const std::string extension = ToUpperCase(GetFileExtension(name));
        const auto codec = std::find_if(codecs.begin(), codecs.end(), [&](const GVImageCodec* c) {
            return extension == ToUpperCase(c->GetExtension());
        });
        if (codec == codecs.end())
            continue;
        SERIALIZE::GVFilePtr file;
        {
            // A missing file is the load's to report.
            GVQuietLog quiet;
            file.reset(files->OpenFile(name, GV_FILE_READ));
            if (file)
                file->LoadToMemory();
            if (quiet.GetEntryCount() != 0)
                continue;
        }
        if (!file || file->GetMemPtr() == nullptr)
            continue;
        m_Index.emplace(name, m_Entries.size());
        Entry& entry = m_Entries.emplace_back();
        entry.name = name;
        entry.codec = *codec;
        entry.file = std::move(file);
    }
    // No thread without an entry to decode: 3 files and 8 workers start 3, an empty batch none.
    const size_t count = std::min(m_Entries.size(), static_cast<size_t>(std::max(workers, 1)));
    for (size_t i = 0; i < count; ++i)
        m_Workers.emplace_back([this] { Work(); });
}

void GVImagePrefetch::Work()
{
    // The entries are not added to or moved while workers run.
    std::unique_lock lock(m_Mutex);
    while (true)
    {
        // Steps over entries that Take or Clear claimed before a worker came to them.
        while (m_Next < m_Entries.size() && m_Entries[m_Next].state != State::Queued)
            ++m_Next;
        if (m_Next == m_Entries.size())
            return;
        Entry& entry = m_Entries[m_Next++];
        entry.state = State::Decoding;
        lock.unlock();
        std::unique_ptr<GVImage> image = Decode(entry);
        lock.lock();
        entry.image = std::move(image);
        entry.state = State::Done;
        // Wakes every waiter, since threads may wait for different entries on the one condition.
        m_Decoded.notify_all();
    }
}

// Called without the mutex: the caller has moved the entry out of Queued, so no other thread
// starts decoding it.
std::unique_ptr<GVImage> GVImagePrefetch::Decode(Entry& entry)
{
    GVQuietLog quiet;
    std::unique_ptr<GVImage> image(entry.codec->DecodeFile(*entry.file, entry.name));
    entry.file.reset();
    // A decode that had something to say is done again by its load.
    if (quiet.GetEntryCount() != 0)
        image.reset();
    return image;
}

GVImage* GVImagePrefetch::Take(const std::string& fileName)
{
    std::unique_lock lock(m_Mutex);
    const auto found = m_Index.find(fileName);
    if (found == m_Index.end())
        return nullptr;
    Entry& entry = m_Entries[found->second];
    if (entry.state == State::Queued)
    {
        // Not begun: decoded here from the bytes already read.
        entry.state = State::Taken;
        lock.unlock();
        return Decode(entry).release();
    }
    m_Decoded.wait(lock, [&] { return entry.state != State::Decoding; });
    entry.state = State::Taken;
    // Null when the decode failed or an earlier Take already had the picture.
    return entry.image.release();
}

void GVImagePrefetch::Clear()
{
    {
        // Nothing not begun is decoded any more.
        std::lock_guard lock(m_Mutex);
        for (Entry& entry : m_Entries)
            if (entry.state == State::Queued)
                entry.state = State::Taken;
    }
    // The mutex is free again here; a worker needs it to store its last picture, so joining under
    // it would deadlock.
    for (std::thread& worker : m_Workers)
        worker.join();
    m_Workers.clear();
    m_Entries.clear();
    m_Index.clear();
    // Otherwise the next batch would start its scan past its first entries.
    m_Next = 0;
}

// Decodes one WAV or OGG Vorbis file with libsndfile, reading it only through
// the program's file callbacks, in blocks of the system's block alignment.
#pragma once

#include <sndfile.h>

#include <memory>
#include <vector>

#include "sound/SoundFileCallbacks.h"

class SoundDecoder {
public:
    // Opens name through the callbacks and reads the file's header. On
    // failure the file is closed again and *decoder stays empty.
    static SoundResult open(const SoundFileCallbacks& callbacks, const char* name,
                            unsigned int blockAlign, std::unique_ptr<SoundDecoder>* decoder);
    ~SoundDecoder();

    int channels() const { return mInfo.channels; }
    int sampleRate() const { return mInfo.samplerate; }
    long long frames() const { return mInfo.frames; }

    // Reads up to frameCount interleaved 16-bit frames; returns how many were
    // read, 0 at the end of the file.
    long long read(short* out, long long frameCount);
    // Back to the first frame; false when the file cannot seek.
    bool rewind();

private:
    SoundDecoder(const SoundFileCallbacks& callbacks, unsigned int blockAlign);
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    static sf_count_t ioLength(void* self);
    static sf_count_t ioSeek(sf_count_t offset, int whence, void* self);
    static sf_count_t ioRead(void* ptr, sf_count_t count, void* self);
    static sf_count_t ioWrite(const void* ptr, sf_count_t count, void* self);
    static sf_count_t ioTell(void* self);

    // Copies from the block cache, loading blocks through the callbacks.
    sf_count_t readBytes(unsigned char* out, sf_count_t count);
    bool loadBlock(sf_count_t blockStart);

    SoundFileCallbacks mCallbacks;
    unsigned int mBlockAlign;
    void* mHandle = nullptr;
    void* mUserData = nullptr;
    bool mOpen = false;
    sf_count_t mFileSize = 0;
    sf_count_t mPosition = 0;      // where libsndfile believes it is
    sf_count_t mFilePosition = 0;  // where the callbacks' stream is
    std::vector<unsigned char> mBlock;
    sf_count_t mBlockStart = -1;
    sf_count_t mBlockFill = 0;
    SNDFILE* mFile = nullptr;
    SF_INFO mInfo{};
};

/*
 * Decodes a sound file by giving libsndfile a virtual I/O table whose functions call back into
 * this object, so every byte comes through the program's read and seek callbacks. open creates the
 * decoder, opens the name through the callbacks, then has sf_open_virtual parse the header; the
 * destructor closes libsndfile first and then the callbacks' handle. libsndfile's reads are served
 * from one cached block loaded at block-aligned offsets. mPosition is libsndfile's logical
 * position and mFilePosition is the callbacks' stream position, so a seek callback is issued only
 * when the wanted block is not where the stream already stands.
 */
#include "sound/SoundDecoder.h"

#include <algorithm>
#include <cstring>

// A blockAlign of 0 becomes 2048 bytes. mBlock is sized from mBlockAlign, which works because
// mBlockAlign is declared before mBlock and so is initialised first.
SoundDecoder::SoundDecoder(const SoundFileCallbacks& callbacks, unsigned int blockAlign)
    : mCallbacks(callbacks), mBlockAlign(blockAlign ? blockAlign : 2048), mBlock(mBlockAlign) {}

SoundResult SoundDecoder::open(const SoundFileCallbacks& callbacks, const char* name,
                               unsigned int blockAlign, std::unique_ptr<SoundDecoder>* decoder) {
    if (!decoder) return SoundResult::InvalidParam;
    decoder->reset();
    // close is not required here because the destructor calls it only when it is set.
    if (!callbacks.open || !callbacks.read || !callbacks.seek) return SoundResult::NoFileSystem;

    std::unique_ptr<SoundDecoder> d(new SoundDecoder(callbacks, blockAlign));
    unsigned int size = 0;
    // If open fails, mOpen stays false, so d's destructor does not call close on a handle that was
    // never opened.
    SoundResult result = callbacks.open(name, &size, &d->mHandle, &d->mUserData);
    if (result != SoundResult::Ok) return result;
    d->mOpen = true;
    d->mFileSize = size;

    SF_VIRTUAL_IO io;
    io.get_filelen = &SoundDecoder::ioLength;
    io.seek = &SoundDecoder::ioSeek;
    io.read = &SoundDecoder::ioRead;
    io.write = &SoundDecoder::ioWrite;
    io.tell = &SoundDecoder::ioTell;
    // d.get() is the user pointer handed back to each io function; sf_open_virtual already reads
    // the header through ioLength, ioSeek and ioRead.
    d->mFile = sf_open_virtual(&io, SFM_READ, &d->mInfo, d.get());
    if (!d->mFile) return SoundResult::FileBad;  // d's destructor closes the file
    // Only mono or stereo files with a positive rate are accepted; returning here also destroys d,
    // which closes both libsndfile and the file.
    if (d->mInfo.channels < 1 || d->mInfo.channels > 2 || d->mInfo.samplerate <= 0) {
        return SoundResult::Format;
    }
    *decoder = std::move(d);
    return SoundResult::Ok;
}

SoundDecoder::~SoundDecoder() {
    if (mFile) sf_close(mFile);
    if (mOpen && mCallbacks.close) mCallbacks.close(mHandle, mUserData);
}

long long SoundDecoder::read(short* out, long long frameCount) {
    if (!mFile || frameCount <= 0) return 0;
    // out must hold frameCount times channels() interleaved shorts.
    return sf_readf_short(mFile, out, frameCount);
}

bool SoundDecoder::rewind() {
    return mFile && sf_seek(mFile, 0, SEEK_SET) == 0;
}

bool SoundDecoder::loadBlock(sf_count_t blockStart) {
    // Sequential reads need no seek: after block 0 is loaded with 2048 bytes, mFilePosition is
    // 2048, so loading the block at 2048 goes straight to read.
    if (mFilePosition != blockStart) {
        if (mCallbacks.seek(mHandle, (unsigned int)blockStart, mUserData) != SoundResult::Ok) {
            return false;
        }
        mFilePosition = blockStart;
    }
    unsigned int got = 0;
    const SoundResult result =
        mCallbacks.read(mHandle, mBlock.data(), mBlockAlign, &got, mUserData);
    // FileEof is an ordinary short read; any other failure counts as nothing read. A reported
    // count larger than the block is cut to the block size.
    if (result != SoundResult::Ok && result != SoundResult::FileEof) got = 0;
    got = std::min(got, mBlockAlign);
    mFilePosition += got;
    mBlockStart = blockStart;
    mBlockFill = got;
    // False when nothing arrived, which makes readBytes stop and return a short count.
    return got > 0;
}

sf_count_t SoundDecoder::readBytes(unsigned char* out, sf_count_t count) {
    sf_count_t done = 0;
    while (done < count && mPosition < mFileSize) {
        // mBlockStart below 0 means no block has been loaded yet.
        if (mBlockStart < 0 || mPosition < mBlockStart || mPosition >= mBlockStart + mBlockFill) {
            // Rounds down to the block boundary: with 2048-byte blocks, position 5000 loads the
            // block at 4096 and copies from offset 904.
            const sf_count_t start = (mPosition / mBlockAlign) * mBlockAlign;
            // The second test catches a short block that ends before mPosition, such as a file
            // shorter than its reported size.
            if (!loadBlock(start) || mPosition >= mBlockStart + mBlockFill) break;
        }
        const sf_count_t offset = mPosition - mBlockStart;
        const sf_count_t n = std::min(count - done, mBlockFill - offset);
        std::memcpy(out + done, mBlock.data() + offset, (size_t)n);
        done += n;
        mPosition += n;
    }
    return done;
}

sf_count_t SoundDecoder::ioLength(void* self) {
    return static_cast<SoundDecoder*>(self)->mFileSize;
}

// Only moves the logical position, clamped to 0..mFileSize; no callback seek happens until a read
// needs another block. With a 10000-byte file, SEEK_END with -12000 gives -2000, which is clamped
// to 0.
sf_count_t SoundDecoder::ioSeek(sf_count_t offset, int whence, void* self) {
    auto* d = static_cast<SoundDecoder*>(self);
    sf_count_t target = offset;
    if (whence == SEEK_CUR) target = d->mPosition + offset;
    if (whence == SEEK_END) target = d->mFileSize + offset;
    d->mPosition = std::clamp<sf_count_t>(target, 0, d->mFileSize);
    return d->mPosition;
}

sf_count_t SoundDecoder::ioRead(void* ptr, sf_count_t count, void* self) {
    return static_cast<SoundDecoder*>(self)->readBytes(static_cast<unsigned char*>(ptr), count);
}

// The file is opened read-only, so writes report zero bytes.
sf_count_t SoundDecoder::ioWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t SoundDecoder::ioTell(void* self) {
    return static_cast<SoundDecoder*>(self)->mPosition;
}

// Sound files are only read through the file callbacks over the engine's
// resource streams: missing files, end of file, and exact decoding.
#include <OgreArchive.h>

#include "SoundTestSupport.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundSystem.h"

using namespace soundtest;

namespace {

// Fixture that opens files from the sound folder's archive through SoundManager's file callbacks
// and through SoundDecoder.
class SoundFiles : public SoundManagerTest {
protected:
    // A SoundInstance with only its file name and archive set; opening it through the callbacks is
    // what attaches a stream.
    SoundInstance instanceFor(const std::string& name) {
        SoundInstance soundInstance;
        soundInstance.fileName = name;
        soundInstance.fileArchive = soundFolderArchive();
        return soundInstance;
    }
    // The callbacks' name argument carries the instance's address rather than text, and open hands
    // that address back as the handle.
    const char* nameOf(SoundInstance& soundInstance) {
        return reinterpret_cast<const char*>(&soundInstance);
    }
    long long decodeAll(SoundDecoder& decoder) {
        // Room for 4096 frames of interleaved shorts, so a stereo decoder needs 8192 of them.
        std::vector<short> block(4096 * decoder.channels());
        long long total = 0;
        // read returns frames, not samples; the loop ends at zero or a negative result, and the
        // total is the frame count.
        for (long long got; (got = decoder.read(block.data(), 4096)) > 0;) total += got;
        return total;
    }
};

TEST_F(SoundFiles, MissingResourceGivesFileNotFound) {
    ASSERT_NE(nullptr, soundFolderArchive());
    SoundInstance soundInstance = instanceFor("bwtest_gone.wav");
    const SoundFileCallbacks& callbacks = SoundManager::getFileCallbacks();
    // size and userData start non-zero so that the checks below show a failed open resets both.
    unsigned int size = 1234;
    void* handle = nullptr;
    void* userData = this;
    EXPECT_EQ(SoundResult::FileNotFound,
              callbacks.open(nameOf(soundInstance), &size, &handle, &userData));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(&soundInstance, handle);
    EXPECT_EQ(nullptr, userData);
    EXPECT_FALSE(soundInstance.stream);

    std::unique_ptr<SoundDecoder> decoder;
    EXPECT_EQ(SoundResult::FileNotFound,
              SoundDecoder::open(callbacks, nameOf(soundInstance), 2048, &decoder));
    EXPECT_FALSE(decoder);
    EXPECT_STREQ("File not found.", soundErrorString(SoundResult::FileNotFound));
}

TEST_F(SoundFiles, ReadsReportTheCountAndEndOfFile) {
    // Ten bytes, so each read can be checked against an exact count.
    const std::string name = writeBytes("bwtest_bytes.bin", "0123456789");
    SoundInstance soundInstance = instanceFor(name);
    const SoundFileCallbacks& callbacks = SoundManager::getFileCallbacks();
    unsigned int size = 0;
    void* handle = nullptr;
    void* userData = nullptr;
    ASSERT_EQ(SoundResult::Ok, callbacks.open(nameOf(soundInstance), &size, &handle, &userData));
    EXPECT_EQ(10u, size);
    char buffer[16] = {};
    unsigned int got = 0;
    EXPECT_EQ(SoundResult::Ok, callbacks.read(handle, buffer, 4, &got, userData));
    EXPECT_EQ(4u, got);
    EXPECT_EQ("0123", std::string(buffer, 4));
    // After the seek to 8 only two bytes remain: a request for 16 returns those two with Ok, and
    // the next read gives FileEof with a count of zero.
    EXPECT_EQ(SoundResult::Ok, callbacks.seek(handle, 8, userData));
    EXPECT_EQ(SoundResult::Ok, callbacks.read(handle, buffer, 16, &got, userData));
    EXPECT_EQ(2u, got);
    EXPECT_EQ("89", std::string(buffer, 2));
    EXPECT_EQ(SoundResult::FileEof, callbacks.read(handle, buffer, 16, &got, userData));
    EXPECT_EQ(0u, got);
    EXPECT_EQ(SoundResult::Ok, callbacks.close(handle, userData));
    // The stream stays with the slot until it is reused.
    EXPECT_TRUE(soundInstance.stream);
}

TEST_F(SoundFiles, WavDecodesToTheRightNumberOfFrames) {
    for (int channels : {1, 2}) {
        // 12345 frames is three full 4096-frame blocks plus 57, so decodeAll's last read is a
        // partial one.
        const std::string name = writeFrames("frames", 12345, channels, FileKind::Wav, 22050);
        SoundInstance soundInstance = instanceFor(name);
        std::unique_ptr<SoundDecoder> decoder;
        ASSERT_EQ(SoundResult::Ok, SoundDecoder::open(SoundManager::getFileCallbacks(),
                                                      nameOf(soundInstance), 2048, &decoder));
        EXPECT_EQ(channels, decoder->channels());
        EXPECT_EQ(22050, decoder->sampleRate());
        EXPECT_EQ(12345, decoder->frames());
        EXPECT_EQ(12345, decodeAll(*decoder));
        // And again after rewinding, as a looping stream does.
        ASSERT_TRUE(decoder->rewind());
        EXPECT_EQ(12345, decodeAll(*decoder));
    }
}

TEST_F(SoundFiles, OggDecodesToTheRightNumberOfFrames) {
    for (int channels : {1, 2}) {
        const std::string name = writeFrames("frames", 54321, channels, FileKind::Ogg, 44100);
        SoundInstance soundInstance = instanceFor(name);
        std::unique_ptr<SoundDecoder> decoder;
        ASSERT_EQ(SoundResult::Ok, SoundDecoder::open(SoundManager::getFileCallbacks(),
                                                      nameOf(soundInstance), 2048, &decoder));
        EXPECT_EQ(channels, decoder->channels());
        EXPECT_EQ(54321, decoder->frames());
        EXPECT_EQ(54321, decodeAll(*decoder));
        ASSERT_TRUE(decoder->rewind());
        EXPECT_EQ(54321, decodeAll(*decoder));
    }
}

TEST_F(SoundFiles, DecodedBytesMatchWhateverTheBlockSize) {
    const std::string name = writeFrames("blocks", 5000, 2, FileKind::Wav, 44100);
    std::vector<short> reference;
    // The block size is open's third argument; the first round's samples become the reference for
    // the others, from a size of 1 up to more than the whole file holds.
    for (unsigned int block : {1u, 7u, 2048u, 1000000u}) {
        SoundInstance soundInstance = instanceFor(name);
        std::unique_ptr<SoundDecoder> decoder;
        ASSERT_EQ(SoundResult::Ok, SoundDecoder::open(SoundManager::getFileCallbacks(),
                                                      nameOf(soundInstance), block, &decoder));
        std::vector<short> samples(5000 * 2);
        // One read asks for all 5000 frames, 10000 shorts for two channels, and must get them all.
        ASSERT_EQ(5000, decoder->read(samples.data(), 5000));
        if (reference.empty()) {
            reference = samples;
        } else {
            EXPECT_EQ(reference, samples) << "block size " << block;
        }
    }
}

TEST_F(SoundFiles, SoundsCreatedByTheManagerHaveTheirLengths) {
    const int whole =
        manager->CreateSound(writeFrames("whole", 12345, 2, FileKind::Wav, 22050), SOUND_TYPE_3D);
    const int stream = manager->CreateSound(writeFrames("stream", 54321, 2, FileKind::Ogg, 44100),
                                            SOUND_TYPE_STREAM_LOOP);
    ASSERT_NE(0, whole);
    ASSERT_NE(0, stream);
    // PlaySound writes the channel it used into c, which starts at -1.
    int c = -1;
    manager->PlaySound(whole, nullptr, &c);
    Sound* wholeSound = channel(c)->getCurrentSound();
    ASSERT_NE(nullptr, wholeSound);
    EXPECT_FALSE(wholeSound->isStream());
    EXPECT_TRUE(wholeSound->is3D());
    EXPECT_EQ(1, wholeSound->channels());  // positioned sounds are mixed down to mono
    EXPECT_EQ(12345, wholeSound->lengthFrames());

    manager->PlaySound(stream, nullptr, &c);
    Sound* streamSound = channel(c)->getCurrentSound();
    ASSERT_NE(nullptr, streamSound);
    EXPECT_TRUE(streamSound->isStream());
    // The loop type makes the stream loop, and neither stream type is positioned.
    EXPECT_TRUE(streamSound->loops());
    EXPECT_FALSE(streamSound->is3D());
    EXPECT_EQ(2, streamSound->channels());
    EXPECT_EQ(54321, streamSound->lengthFrames());
}

TEST_F(SoundFiles, EmptyFileStillPlaysAndEnds) {
    const int index =
        manager->CreateSound(writeFrames("empty", 0, 1, FileKind::Wav, 44100), SOUND_TYPE_STREAM);
    ASSERT_NE(0, index);
    int c = -1;
    manager->PlaySound(index, nullptr, &c);
    ASSERT_NE(-1, c);
    runFrames(2);
    EXPECT_FALSE(channel(c)->isPlaying());

    // Looping nothing must not hang.
    const int loop = manager->CreateSound(writeFrames("empty_loop", 0, 1, FileKind::Wav, 44100),
                                          SOUND_TYPE_STREAM_LOOP);
    manager->PlaySound(loop, nullptr, &c);
    runFrames(2);
    // The looping empty stream stops as well instead of repeating nothing forever.
    EXPECT_FALSE(channel(c)->isPlaying());
}

}  // namespace

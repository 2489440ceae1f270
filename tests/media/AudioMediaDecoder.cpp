/*
 * Decodes a named sound from Ogre's resource group General into interleaved float samples by
 * giving libsndfile a table of I/O callbacks that work on the opened Ogre data stream, passed as
 * the user pointer. decodeSound reads blocks of 4096 frames until none remain, then closes the
 * file; channel() picks one channel out of the result.
 */
#include "AudioMediaDecoder.h"

#include <OgreResourceGroupManager.h>
#include <sndfile.h>

#include <stdexcept>

namespace bwtest {

namespace {
sf_count_t streamLength(void* user) {
    return static_cast<sf_count_t>(static_cast<Ogre::DataStream*>(user)->size());
}
// SEEK_SET uses offset as it is; with tell 100, SEEK_CUR and offset -20 the stream seeks to 80,
// and the position reported after the seek is returned.
sf_count_t streamSeek(sf_count_t offset, int whence, void* user) {
    auto* s = static_cast<Ogre::DataStream*>(user);
    sf_count_t target = offset;
    if (whence == SEEK_CUR) target += static_cast<sf_count_t>(s->tell());
    if (whence == SEEK_END) target += static_cast<sf_count_t>(s->size());
    s->seek(static_cast<size_t>(target));
    return static_cast<sf_count_t>(s->tell());
}
sf_count_t streamRead(void* buffer, sf_count_t count, void* user) {
    return static_cast<sf_count_t>(
        static_cast<Ogre::DataStream*>(user)->read(buffer, static_cast<size_t>(count)));
}
// The file is opened for reading only, so this writes nothing.
sf_count_t streamWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t streamTell(void* user) {
    return static_cast<sf_count_t>(static_cast<Ogre::DataStream*>(user)->tell());
}
}  // namespace

std::vector<float> DecodedSound::channel(int c) const {
    std::vector<float> out(frames());
    // Frame i holds its channels side by side: in stereo, c = 1 picks samples 1, 3, 5 and so on; c
    // must be below channels.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = samples[i * channels + c];
    return out;
}

DecodedSound decodeSound(const std::string& name) {
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceExists("General", name))
        throw std::runtime_error("'" + name + "' is not in the resource group General");
    // The stream stays alive until the function returns, after sf_close, so the callbacks never
    // outlive it.
    Ogre::DataStreamPtr stream = groups.openResource(name, "General");
    SF_VIRTUAL_IO io{streamLength, streamSeek, streamRead, streamWrite, streamTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, stream.get());
    // With no file handle, sf_strerror(nullptr) reports why the last open failed.
    if (!file) throw std::runtime_error("'" + name + "' does not decode: " + sf_strerror(nullptr));
    DecodedSound sound;
    sound.channels = info.channels;
    sound.sampleRate = info.samplerate;
    // Masks off the subtype bits, so WAV files of any sample encoding compare equal to
    // SF_FORMAT_WAV.
    sound.majorFormat = info.format & SF_FORMAT_TYPEMASK;
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_float(file, block.data(), 4096);
        if (got <= 0) break;
        // Only got frames are copied, since the last block is usually partial: 5000 frames arrive
        // as 4096, then 904.
        sound.samples.insert(sound.samples.end(), block.begin(),
                             block.begin() + got * info.channels);
    }
    sf_close(file);
    return sound;
}

const std::vector<std::string>& effectNames() {
    static const std::vector<std::string> names = {
        "jump.wav",       "death.wav",        "damage.wav",        "game_over.wav",
        "pass_level.wav", "enemy_shoot.wav",  "laser_switch.wav",  "laser_on.wav",
        "laser_off.wav",  "pickup_jump.wav",  "pickup_speed.wav",  "pickup_timestop.wav",
        "vorrakin.wav",   "laser_damage.wav", "enemy_damaged.wav", "enemy_attack.wav"};
    return names;
}

}  // namespace bwtest

/*
 * Wraps a sound system behind an Ogre-style singleton. Sounds are loaded into numbered slots,
 * where index 0 stands for no sound, and played on channels that may follow a scene node; Update
 * refreshes the listener's and those channels' 3D positions and velocities each frame. Sound data
 * is read through file callbacks: the file name handed to the sound system is really the address
 * of a SoundInstance, and the callbacks read that instance's Ogre archive stream. A NodeWatcher
 * hooks every followed node's listener, so that a node's destruction clears the channels following
 * it through forgetNode. Initialize must run before anything is heard; until then CreateSound
 * returns 0, and PlaySound and Update do nothing.
 */
#include "app/SoundManager.h"

#include <OgreArchive.h>
#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <cassert>
#include <map>

#include "sound/SoundSystem.h"

// Definition of the Ogre::Singleton static pointer for this class; the Ogre::Singleton base
// constructor sets it when the manager is created.
template <>
SoundManager* Ogre::Singleton<SoundManager>::msSingleton = nullptr;

// Only asserts that the manager exists; use getSingletonPtr where it may not exist yet.
SoundManager& SoundManager::getSingleton() {
    assert(msSingleton);
    return *msSingleton;
}

SoundManager* SoundManager::getSingletonPtr() {
    return msSingleton;
}

namespace {

// Sound files are looked up only in this resource group.
const char* const kSoundGroup = "General";

// Logging is skipped when no Ogre LogManager singleton exists.
void logMessage(const Ogre::String& message) {
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr()) log->logMessage(message);
}

// The file callbacks: the "name" is the SoundInstance being loaded, which
// also serves as the file handle.
SoundResult openCallback(const char* name, unsigned int* fileSize, void** handle, void** userData) {
    // The name is the SoundInstance address that CreateSound passed to createSound or
    // createStream. The same instance becomes the handle that the read and seek callbacks receive.
    SoundInstance* soundInstance = reinterpret_cast<SoundInstance*>(const_cast<char*>(name));
    assert(soundInstance && !soundInstance->fileName.empty() && "fileName");
    assert(soundInstance->fileArchive && "soundInstance->fileArchive");
    *handle = soundInstance;
    *userData = nullptr;
    // Drops any stream left from an earlier open of the same slot before reopening.
    soundInstance->stream.reset();
    // An Ogre exception from the archive becomes FileNotFound, so no C++ exception passes through
    // the sound library's callback.
    try {
        soundInstance->stream = soundInstance->fileArchive->open(soundInstance->fileName, true);
    } catch (const Ogre::Exception&) {
        soundInstance->stream.reset();
    }
    if (!soundInstance->stream) {
        *fileSize = 0;
        return SoundResult::FileNotFound;
    }
    *fileSize = (unsigned int)soundInstance->stream->size();
    return SoundResult::Ok;
}

// Closing does nothing: the stream stays in the slot until the next open replaces it or the slot
// is deleted.
SoundResult closeCallback(void*, void*) {
    return SoundResult::Ok;
}

SoundResult readCallback(void* handle, void* buffer, unsigned int sizeBytes,
                         unsigned int* bytesRead, void*) {
    SoundInstance* soundInstance = static_cast<SoundInstance*>(handle);
    size_t count = 0;
    if (soundInstance && soundInstance->stream) {
        count = soundInstance->stream->read(buffer, sizeBytes);
    }
    *bytesRead = (unsigned int)count;
    // A zero-byte read is reported as end of file; a short read with data is Ok.
    return count == 0 ? SoundResult::FileEof : SoundResult::Ok;
}

SoundResult seekCallback(void* handle, unsigned int position, void*) {
    SoundInstance* soundInstance = static_cast<SoundInstance*>(handle);
    // Seek errors are not reported; the callback always answers Ok.
    if (soundInstance && soundInstance->stream) soundInstance->stream->seek(position);
    return SoundResult::Ok;
}

SoundVector toSound(const Ogre::Vector3& v) {
    SoundVector s;
    s.x = v.x;
    s.y = v.y;
    s.z = v.z;
    return s;
}

void throwSoundError(SoundResult result) {
    throw Ogre::InternalErrorException(
        Ogre::Exception::ERR_INTERNAL_ERROR,
        "FMOD error! (" + Ogre::StringConverter::toString(soundResultCode(result)) +
            "): " + soundErrorString(result),
        "SoundManager::Initialize", "SoundManager", __LINE__);
}

}  // namespace

// Follows the nodes that channels are attached to, so that a node destroyed
// while its sound plays (an enemy removed from the level) is let go of
// instead of being read after it is gone. Any listener the node had before is
// kept informed.
class SoundManager::NodeWatcher : public Ogre::Node::Listener {
public:
    explicit NodeWatcher(SoundManager& owner) : mOwner(owner) {}
    // Hands every watched node back its previous listener. unwatch erases each entry it handles,
    // so the loop ends. The const_cast is needed because the map keys are const while setListener
    // is not.
    ~NodeWatcher() override {
        while (!mWatched.empty()) unwatch(const_cast<Ogre::Node*>(mWatched.begin()->first));
    }

    // Watching a node twice is ignored. Otherwise the second call would save this watcher as its
    // own previous listener, and every forwarded event would call back into itself.
    void watch(Ogre::Node* node) {
        if (mWatched.count(node)) return;
        mWatched[node] = node->getListener();
        node->setListener(this);
    }

    void unwatch(Ogre::Node* node) {
        auto it = mWatched.find(node);
        if (it == mWatched.end()) return;
        // The previous listener is restored only while this watcher is still installed; a listener
        // set on the node since then is left in place.
        if (node->getListener() == this) node->setListener(it->second);
        mWatched.erase(it);
    }

    void nodeUpdated(const Ogre::Node* node) override {
        if (Ogre::Node::Listener* previous = previousOf(node)) previous->nodeUpdated(node);
    }
    void nodeDestroyed(const Ogre::Node* node) override {
        // The previous listener is fetched before the entry is erased, because previousOf reads
        // the map. The owner then drops the node from its channels before the event is passed on.
        Ogre::Node::Listener* previous = previousOf(node);
        mWatched.erase(node);
        mOwner.forgetNode(node);
        if (previous) previous->nodeDestroyed(node);
    }
    void nodeAttached(const Ogre::Node* node) override {
        if (Ogre::Node::Listener* previous = previousOf(node)) previous->nodeAttached(node);
    }
    void nodeDetached(const Ogre::Node* node) override {
        if (Ogre::Node::Listener* previous = previousOf(node)) previous->nodeDetached(node);
    }

private:
    // Gives null for nodes that are not watched, so events are forwarded only when a listener was
    // saved.
    Ogre::Node::Listener* previousOf(const Ogre::Node* node) const {
        auto it = mWatched.find(node);
        return it == mWatched.end() ? nullptr : it->second;
    }

    SoundManager& mOwner;
    std::map<const Ogre::Node*, Ogre::Node::Listener*> mWatched;
};

const SoundFileCallbacks& SoundManager::getFileCallbacks() {
    // Built once on first use; the sound system keeps a reference to this static table.
    static const SoundFileCallbacks callbacks = [] {
        SoundFileCallbacks c;
        c.open = &openCallback;
        c.close = &closeCallback;
        c.read = &readCallback;
        c.seek = &seekCallback;
        return c;
    }();
    return callbacks;
}

// Starts with 100 slots, each with its own SoundInstance, so every index below size() points at a
// live instance.
SoundManager::SoundManager() {
    soundInstanceVector = new std::vector<SoundInstance*>(100);
    for (SoundInstance*& slot : *soundInstanceVector) slot = new SoundInstance();
    nodeWatcher = new NodeWatcher(*this);
}

SoundManager::~SoundManager() {
    // Stop following nodes first: they may outlive us.
    delete nodeWatcher;
    nodeWatcher = nullptr;
    // The system goes before the slots, so that nothing reads a stream that
    // is already gone.
    if (system) {
        system->release();
        delete system;
        system = nullptr;
    }
    for (SoundInstance*& slot : *soundInstanceVector) {
        slot->fileName.clear();
        delete slot;
        slot = nullptr;
    }
    delete soundInstanceVector;
    soundInstanceVector = nullptr;
}

void SoundManager::Initialize() {
    Initialize(SoundOutput::Default);
}

void SoundManager::Initialize(SoundOutput output) {
    // Initialize is meant to run once; the assertion checks this only in debug builds.
    assert(!system && "Initialize is called once");
    system = new SoundSystem();
    SoundResult result = system->init(MAX_SOUND_CHANNELS, output);
    if (result != SoundResult::Ok) {
        // On failure the system is deleted and nulled before throwing, so CreateSound, PlaySound
        // and Update treat sound as absent.
        delete system;
        system = nullptr;
        throwSoundError(result);
    }
    // A fallback to a silent device is logged, not thrown, and sound calls keep working without
    // output.
    if (system->fellBackToSilent()) {
        logMessage("SoundManager::Initialize could not open a sound output device (" +
                   system->fallbackReason() + "); sound runs on a silent device");
    }
    system->set3DSettings(1.0f, 1.0f, 0.5f);
    result = system->setFileSystem(getFileCallbacks(), 2048);
    // A failure here throws but keeps system set.
    if (result != SoundResult::Ok) throwSoundError(result);
    logMessage("SoundManager Initialized");
}

bool SoundManager::isSilent() const {
    // Reports false before Initialize, and also when initialization failed.
    return system && system->isSilent();
}

// Returns a slot index, or 0 when nothing playable was loaded. A repeated call with the same file
// name and type reuses the earlier slot: loading "a.wav" as SOUND_TYPE_3D twice gives the same
// index, while loading it as SOUND_TYPE_STREAM takes a new slot.
int SoundManager::CreateSound(const Ogre::String& fileName, int soundType) {
    const int existing = FindSound(fileName, soundType);
    if (existing != 0) {
        // A slot whose file failed to load keeps its name: it must not pass
        // for a playable sound.
        return (*soundInstanceVector)[existing]->sound ? existing : 0;
    }

    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(kSoundGroup)) {
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND,
                    "Cannot locate a resource group called 'General'",
                    "ResourceGroupManager::openResource");
    }
    Ogre::Archive* fileArchive = nullptr;
    // Takes the first location, in list order, whose archive holds the file.
    for (const Ogre::ResourceGroupManager::ResourceLocation& location :
         groups.getResourceLocationList(kSoundGroup)) {
        if (location.archive && location.archive->exists(fileName)) {
            fileArchive = location.archive;
            break;
        }
    }
    if (!fileArchive) {
        logMessage("SoundManager::CreateSound could not find sound '" + fileName + "'");
        return 0;
    }

    // The slot is claimed and named before loading. If loading fails below, it stays named with no
    // sound, and later calls with the same name and type get 0 from the check above without
    // another attempt.
    IncrementNextSoundInstanceIndex();
    SoundInstance* soundInstance = (*soundInstanceVector)[nextSoundInstanceIndex];
    soundInstance->fileName = fileName;
    soundInstance->fileArchive = fileArchive;
    soundInstance->soundType = soundType;

    if (!system) {
        logMessage("SoundManager::CreateSound could not load sound '" + fileName +
                   "'  FMOD Error:" + soundErrorString(SoundResult::Uninitialized));
        return 0;
    }
    // The instance address stands in for the file name; openCallback turns it back into the
    // instance.
    const char* name = reinterpret_cast<const char*>(soundInstance);
    Sound* sound = nullptr;
    SoundResult result;
    // The 3D types are loaded whole in 3D mode, the stream types are streamed without 3D mode, and
    // the loop variants add the loop flag. An unknown type leaves the slot named but empty.
    switch (soundType) {
        case SOUND_TYPE_3D:
            result = system->createSound(name, SOUND_MODE_3D, &sound);
            break;
        case SOUND_TYPE_3D_LOOP:
            result = system->createSound(name, SOUND_MODE_3D | SOUND_MODE_LOOP, &sound);
            break;
        case SOUND_TYPE_STREAM:
            result = system->createStream(name, SOUND_MODE_DEFAULT, &sound);
            break;
        case SOUND_TYPE_STREAM_LOOP:
            result = system->createStream(name, SOUND_MODE_LOOP, &sound);
            break;
        default:
            logMessage("SoundManager::CreateSound could not load sound '" + fileName +
                       "' (invalid soundType)");
            return 0;
    }
    if (result != SoundResult::Ok) {
        logMessage("SoundManager::CreateSound could not load sound '" + fileName +
                   "'  FMOD Error:" + soundErrorString(result));
        return 0;
    }
    soundInstance->sound = sound;
    return nextSoundInstanceIndex;
}

// A linear search over all slots, unused ones included, returning the first match. A match in slot
// 0 also returns 0, which callers treat as not found.
int SoundManager::FindSound(const Ogre::String& fileName, int soundType) {
    for (size_t i = 0; i < soundInstanceVector->size(); ++i) {
        const SoundInstance* soundInstance = (*soundInstanceVector)[i];
        if (soundInstance->soundType == soundType && soundInstance->fileName == fileName) {
            return (int)i;
        }
    }
    return 0;
}

// The index only moves forward, so each new sound takes a fresh slot. Reaching the size grows the
// table by 20: with 100 slots, index 100 gives 120. Only the pointers are copied, so existing
// instances and the indices that refer to them stay valid.
void SoundManager::IncrementNextSoundInstanceIndex() {
    const size_t n = soundInstanceVector->size();
    ++nextSoundInstanceIndex;
    if (nextSoundInstanceIndex < (int)n) return;

    auto* grown = new std::vector<SoundInstance*>(n + 20);
    logMessage(
        "SoundManager::IncrementNextSoundInstanceIndex increasing size of soundInstanceVector "
        "to " +
        Ogre::StringConverter::toString(n + 20));
    for (size_t i = 0; i < n; ++i) (*grown)[i] = (*soundInstanceVector)[i];
    for (size_t i = n; i < n + 20; ++i) (*grown)[i] = new SoundInstance();
    delete soundInstanceVector;
    soundInstanceVector = grown;
}

// channelIndex is read as the caller's earlier channel and written back with the new channel, or
// -1 on failure. If the earlier channel is still playing for the same node, nothing restarts.
// Sound index 0 returns at once and leaves channelIndex unchanged.
void SoundManager::PlaySound(int soundIndex, Ogre::SceneNode* node, int* channelIndex) {
    if (soundIndex == 0) return;
    const int channel = channelIndex ? *channelIndex : -1;
    // The assertion compares with capacity, while the release check below uses size.
    assert((soundIndex > 0) && (soundIndex < (int)soundInstanceVector->capacity()));
    // A release build has no assertion: an index that is not ours plays nothing.
    if (!system || soundIndex < 0 || soundIndex >= (int)soundInstanceVector->size()) {
        if (channelIndex) *channelIndex = -1;
        return;
    }

    // Only channels that follow a node are checked, so a sound without a node is started again on
    // every call.
    if (channel >= 0 && channel < MAX_SOUND_CHANNELS && channels[channel].node) {
        SoundChannel* previous = nullptr;
        if (system->getChannel(channel, &previous) == SoundResult::Ok && previous &&
            previous->isPlaying() && channels[channel].node == node) {
            return;  // still running for this node
        }
    }

    SoundChannel* playing = nullptr;
    // Starts paused, so the position and volume are set before the sound is heard, then unpauses
    // it.
    const SoundResult result =
        system->playSound((*soundInstanceVector)[soundIndex]->sound, true, &playing);
    if (result != SoundResult::Ok) {
        logMessage(Ogre::String("SoundManager::PlaySound could not play sound  FMOD Error:") +
                   soundErrorString(result));
        if (channelIndex) *channelIndex = -1;
        return;
    }

    // The system chooses the channel. setChannelNode replaces whatever node that channel followed
    // before.
    const int index = playing->getIndex();
    setChannelNode(index, node);
    if (node) {
        const Ogre::Vector3 position = node->_getDerivedPosition();
        // Seeding lastPosition makes the first Update give this channel zero velocity instead of a
        // jump from an older position.
        channels[index].lastPosition = position;
        const SoundVector soundPosition = toSound(position);
        const SoundVector noVelocity;
        playing->set3DAttributes(&soundPosition, &noVelocity);
    }
    playing->setVolume(1.0f);
    playing->setPaused(false);
    if (channelIndex) *channelIndex = index;
}

// Stops the channel, stops following its node and resets the caller's variable to -1. A null
// pointer or -1 does nothing.
void SoundManager::StopSound(int* channelIndex) {
    if (!channelIndex || *channelIndex == -1) return;
    assert(*channelIndex >= 0 && *channelIndex <= MAX_SOUND_CHANNELS - 1);
    // A release build has no assertion: a variable holding garbage must not
    // reach past the channel table.
    if (*channelIndex < 0 || *channelIndex >= MAX_SOUND_CHANNELS) {
        *channelIndex = -1;
        return;
    }
    SoundChannel* channel = nullptr;
    if (system && system->getChannel(*channelIndex, &channel) == SoundResult::Ok && channel) {
        channel->stop();
    }
    setChannelNode(*channelIndex, nullptr);
    channels[*channelIndex].lastPosition = Ogre::Vector3::ZERO;
    *channelIndex = -1;
}

// Stops every channel, whoever holds its index; the callers' channel variables keep their old
// values.
void SoundManager::StopAllSounds() {
    for (int i = 0; i < MAX_SOUND_CHANNELS; ++i) {
        SoundChannel* channel = nullptr;
        if (system && system->getChannel(i, &channel) == SoundResult::Ok && channel) {
            channel->stop();
        }
        setChannelNode(i, nullptr);
        channels[i].lastPosition = Ogre::Vector3::ZERO;
    }
}

// Velocities are finite differences: a node that moved 2 units in 0.5 s gets 4 units per second,
// and a zero dt gives zero. The listener faces along its node's z axis, with the y axis as up.
void SoundManager::Update(Ogre::SceneNode* listenerNode, float timeSinceLastFrame) {
    if (!system) return;
    const float dt = timeSinceLastFrame;
    if (listenerNode) {
        const Ogre::Vector3 listenerPosition = listenerNode->_getDerivedPosition();
        const Ogre::Vector3 listenerVelocity =
            dt > 0.0f ? (listenerPosition - lastListenerPosition) / dt : Ogre::Vector3::ZERO;
        const Ogre::Quaternion orientation = listenerNode->_getDerivedOrientation();
        const SoundVector position = toSound(listenerPosition);
        const SoundVector velocity = toSound(listenerVelocity);
        const SoundVector forward = toSound(orientation.zAxis().normalisedCopy());
        const SoundVector up = toSound(orientation.yAxis().normalisedCopy());
        system->set3DListenerAttributes(&position, &velocity, &forward, &up);
        // Updated only when a listener node is given, so after frames without one, the next
        // velocity spans the whole gap.
        lastListenerPosition = listenerPosition;
    }
    system->update();

    for (int i = 0; i < MAX_SOUND_CHANNELS; ++i) {
        ChannelEntry& entry = channels[i];
        // Channels without a node keep the 3D attributes they were last given.
        if (!entry.node) continue;
        SoundChannel* channel = nullptr;
        // The lookup result is ignored. When no channel comes back, the node's position is still
        // tracked, so its later velocity stays correct.
        system->getChannel(i, &channel);
        const Ogre::Vector3 nodePosition = entry.node->_getDerivedPosition();
        const Ogre::Vector3 nodeVelocity =
            dt > 0.0f ? (nodePosition - entry.lastPosition) / dt : Ogre::Vector3::ZERO;
        if (channel) {
            const SoundVector p = toSound(nodePosition);
            const SoundVector v = toSound(nodeVelocity);
            channel->set3DAttributes(&p, &v);
        }
        entry.lastPosition = nodePosition;
    }
}

// Keeps the watched set equal to the nodes some channel follows. The new node is watched (a repeat
// is ignored), and the old one is released only when no other channel follows it: with channels 2
// and 5 on node A, moving channel 2 to B keeps A watched for channel 5.
void SoundManager::setChannelNode(int channel, Ogre::SceneNode* node) {
    Ogre::SceneNode* old = channels[channel].node;
    channels[channel].node = node;
    if (node) nodeWatcher->watch(node);
    if (!old || old == node) return;
    for (const ChannelEntry& entry : channels) {
        if (entry.node == old) return;  // still followed by another channel
    }
    nodeWatcher->unwatch(old);
}

// Called from NodeWatcher::nodeDestroyed after it has erased its own entry, so only the channels
// are cleared here, not the watcher.
void SoundManager::forgetNode(const Ogre::Node* node) {
    // The sound plays on where the node last was.
    for (ChannelEntry& entry : channels) {
        if (entry.node == node) entry.node = nullptr;
    }
}

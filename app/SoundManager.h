// The game's sound service: registers sound files by name (each once), reads
// them through the engine's resource group "General", plays them on numbered
// channels, optionally following a scene node in 3D, and keeps the listener on
// the node the in-game state gives it. Reached through StateContext or the
// singleton accessor.
#pragma once

#include <OgreDataStream.h>
#include <OgreSingleton.h>
#include <OgreString.h>
#include <OgreVector.h>

#include <vector>

#include "sound/SoundOutput.h"

namespace Ogre {
class Archive;
class Node;
class SceneNode;
}  // namespace Ogre

class Sound;
class SoundSystem;
struct SoundFileCallbacks;

const int MAX_SOUND_CHANNELS = 200;

// How CreateSound opens a file.
enum {
    SOUND_TYPE_3D = 1,           // decoded whole, follows its node
    SOUND_TYPE_3D_LOOP = 2,      // decoded whole, follows its node, loops
    SOUND_TYPE_STREAM = 3,       // decoded while it plays: the one-shot effects
    SOUND_TYPE_STREAM_LOOP = 4,  // decoded while it plays, loops, not positioned: music
};

// One sound slot.
struct SoundInstance {
    Ogre::String fileName;                 // the resource name it was registered under
    Ogre::Archive* fileArchive = nullptr;  // the archive that holds the file (not owned)
    Ogre::DataStreamPtr stream;            // open while the sound system reads the file
    int soundType = 0;
    Sound* sound = nullptr;  // null until loaded
};

class SoundManager : public Ogre::Singleton<SoundManager> {
public:
    SoundManager();
    virtual ~SoundManager();

    // Opens the sound output and configures 3D sound. Without a usable sound
    // card it logs that once and carries on with a silent device. Throws
    // Ogre::InternalErrorException only when no device at all can be made.
    void Initialize();
    void Initialize(SoundOutput output);

    // Registers a sound file of resource group "General" and returns its slot
    // index (1 or more), or 0 when it could not be found or loaded (logged).
    int CreateSound(const Ogre::String& fileName, int soundType);
    // Plays a registered sound, at node (or unpositioned when null). The
    // caller's channel variable (may be null) holds -1 or an earlier channel
    // on input and the channel used, or -1, on output. Playing again with the
    // same node while that channel still plays does nothing.
    void PlaySound(int soundIndex, Ogre::SceneNode* node, int* channelIndex);
    // Stops the channel in the caller's variable and sets it to -1.
    void StopSound(int* channelIndex);
    void StopAllSounds();
    // Once per frame: listener on listenerNode, channels follow their nodes,
    // streams are refilled. With no listener node (no camera node yet, on
    // the first menus) the listener stays where it was.
    void Update(Ogre::SceneNode* listenerNode, float timeSinceLastFrame);

    // The slot holding that name with that type, or 0.
    int FindSound(const Ogre::String& fileName, int soundType);
    void IncrementNextSoundInstanceIndex();

    // Number of slots in soundInstanceVector.
    int getSoundInstanceCount() const { return (int)soundInstanceVector->size(); }
    // The sound system underneath (tests render its mix through it).
    SoundSystem* getSoundSystem() { return system; }
    // True when no sound card could be opened and the output is silent.
    bool isSilent() const;
    // The file callbacks through which the sound system reads every sound:
    // the name they receive is the address of the SoundInstance being loaded.
    static const SoundFileCallbacks& getFileCallbacks();

    static SoundManager& getSingleton();
    static SoundManager* getSingletonPtr();

private:
    class NodeWatcher;

    void setChannelNode(int channel, Ogre::SceneNode* node);
    void forgetNode(const Ogre::Node* node);

    struct ChannelEntry {
        Ogre::SceneNode* node = nullptr;
        Ogre::Vector3 lastPosition = Ogre::Vector3::ZERO;
    };

    int nextSoundInstanceIndex = 0;
    SoundSystem* system = nullptr;
    Ogre::Vector3 lastListenerPosition = Ogre::Vector3::ZERO;
    std::vector<SoundInstance*>* soundInstanceVector = nullptr;
    ChannelEntry channels[MAX_SOUND_CHANNELS];
    // Clears entries whose node is destroyed while we still follow it.
    NodeWatcher* nodeWatcher = nullptr;
};

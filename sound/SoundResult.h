// Result codes of the sound layer. The numbers are stable: they appear in log
// lines, and the file codes are the ones the file callbacks hand back.
#pragma once

enum class SoundResult {
    Ok = 0,
    InvalidParam = 1,   // a null or out-of-range argument
    Uninitialized = 2,  // the system has not been initialised
    Initialized = 3,    // the system was initialised already
    DeviceFailed = 4,   // no output device (not even a silent one) could be opened
    ContextFailed = 5,  // the device refused a mixing context
    OutOfSources = 6,   // the device could not give us all channels
    InvalidHandle = 7,  // a sound or channel that is not ours
    ChannelsInUse = 8,  // (not used: a busy system steals the oldest channel)
    FileBad = 9,        // the data is not a sound file we can decode
    Format = 10,        // a sound file with an unsupported layout
    OpenAl = 11,        // the mixer reported an error
    Memory = 12,        // out of memory
    NoFileSystem = 13,  // no file callbacks were installed
    Needs3D = 14,       // a 3D call on a channel that plays a 2D sound
    FileEof = 22,       // end of file: a read returned nothing
    FileNotFound = 23,  // the file could not be opened
};

// Readable text for a result, for log lines ("File not found.").
const char* soundErrorString(SoundResult result);

inline int soundResultCode(SoundResult result) {
    return static_cast<int>(result);
}

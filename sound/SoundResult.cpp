/*
 * Maps each SoundResult to fixed English text for log lines; an integer cast into the enum that
 * matches no enumerator falls through to "Unknown error."
 */
#include "sound/SoundResult.h"

const char* soundErrorString(SoundResult result) {
    // Every enumerator has a case and there is no default, so a compiler switch warning can flag a
    // new enumerator that has no text yet.
    switch (result) {
        case SoundResult::Ok:
            return "No errors.";
        case SoundResult::InvalidParam:
            return "An invalid parameter was passed to this function.";
        case SoundResult::Uninitialized:
            return "The sound system has not been initialized.";
        case SoundResult::Initialized:
            return "The sound system has already been initialized.";
        case SoundResult::DeviceFailed:
            return "No sound output device could be opened.";
        case SoundResult::ContextFailed:
            return "The sound output device refused to create a mixing context.";
        case SoundResult::OutOfSources:
            return "The sound output device could not provide enough channels.";
        case SoundResult::InvalidHandle:
            return "An invalid sound or channel was passed to this function.";
        case SoundResult::ChannelsInUse:
            return "All channels are in use.";
        // SoundDecoder::open returns FileBad when libsndfile cannot open the data at all.
        case SoundResult::FileBad:
            return "Error loading file: not a sound file that can be decoded.";
        // SoundDecoder::open returns Format for a file that opens but has more than two channels
        // or no positive sample rate.
        case SoundResult::Format:
            return "Unsupported sound format (only mono and stereo files play).";
        case SoundResult::OpenAl:
            return "The sound mixer reported an error.";
        case SoundResult::Memory:
            return "Not enough memory or resources.";
        case SoundResult::NoFileSystem:
            return "No file callbacks were installed to read sound files.";
        case SoundResult::Needs3D:
            return "Tried to call a 3D function on a sound that is not 3D.";
        case SoundResult::FileEof:
            return "End of file unexpectedly reached while trying to read essential data.";
        case SoundResult::FileNotFound:
            return "File not found.";
    }
    // Reached for values in the gap of the numbering, for example 15 cast to SoundResult, since
    // the enumerators jump from 14 to 22.
    return "Unknown error.";
}

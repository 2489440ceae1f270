// The program's own file access for the sound system. Sound files are never
// opened by path: the name handed to createSound/createStream is passed
// unchanged to open, which may treat it as any pointer the program likes.
#pragma once

#include "sound/SoundResult.h"

typedef SoundResult (*SoundFileOpenCallback)(const char* name, unsigned int* fileSize,
                                             void** handle, void** userData);
typedef SoundResult (*SoundFileCloseCallback)(void* handle, void* userData);
// Reads up to sizeBytes; returns FileEof when nothing was read.
typedef SoundResult (*SoundFileReadCallback)(void* handle, void* buffer, unsigned int sizeBytes,
                                             unsigned int* bytesRead, void* userData);
// Seeks to an absolute byte position.
typedef SoundResult (*SoundFileSeekCallback)(void* handle, unsigned int position, void* userData);

struct SoundFileCallbacks {
    SoundFileOpenCallback open = nullptr;
    SoundFileCloseCallback close = nullptr;
    SoundFileReadCallback read = nullptr;
    SoundFileSeekCallback seek = nullptr;
};

// A position, velocity or direction for the sound system. The sound system
// works left-handed (X right, Y up, Z forward), so a listener whose forward is
// a camera node's Z axis hears things on the camera's right at the right.
#pragma once

struct SoundVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

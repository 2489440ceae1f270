// Where the sound system sends its mix.
#pragma once

enum class SoundOutput {
    // The machine's sound card; when none can be opened, a silent device that
    // keeps time on its own (sounds still start, play out and end).
    Default,
    // Always the silent device, never the sound card.
    Silent,
    // Nothing plays by itself: the owner renders the mix on demand with
    // SoundSystem::renderSamples (tests and benchmarks listen this way).
    Loopback
};

/*
 * Builds each game sound effect from a recipe function. The recipe layers short pieces into a
 * buffer from effectBuffer, placing each at a start time in seconds with its own gain. Pieces come
 * from three sources: sweep, given a waveform and functions of time for pitch and level;
 * Instrument::render; and sample vectors filled by hand through Filter and Oscillator.
 * renderSoundEffect picks the recipe by file name from a static table, fades the edges of every
 * sound except laser_damage.wav, and normalises the result.
 */
#include "SoundEffects.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "Filter.h"
#include "Instrument.h"
#include "Random.h"
#include "Song.h"
#include "Tone.h"
#include "Voice.h"

namespace synth {

namespace {

// Declared ahead because the recipes below call it before its definition at the end of the
// namespace.
double note(const char* name);

// A rising chirp: the classic platform jump.
AudioBuffer jump() {
    auto out = effectBuffer(0.24);
    place(out, sweep(0.24, Waveform::Pulse, glide(250, 720, 0.2), strike(0.004, 0.09), 0.25f), 0,
          0.8f);
    // The triangle's glide values are half the pulse's, 125 and 360 against 250 and 720, an octave
    // lower.
    place(out, sweep(0.24, Waveform::Triangle, glide(125, 360, 0.2), strike(0.004, 0.07)), 0, 0.4f);
    return out;
}

// A short stinging thump with a crack of noise: the player is hit.
AudioBuffer damage() {
    auto out = effectBuffer(0.32);
    place(out, sweep(0.32, Waveform::Square, glide(320, 70, 0.2), strike(0.002, 0.07)), 0, 0.55f);
    Random noise(11);
    Filter low(FilterMode::LowPass, 0.9f);
    std::vector<float> crack(static_cast<std::size_t>(0.3 * kSampleRate));
    for (std::size_t i = 0; i < crack.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The filter frequency starts at 5000 + 200 = 5200 and falls toward 200, about 877 at t =
        // 0.1 s. The level decays with a 0.06 s time constant, so the crack darkens as it fades.
        crack[i] = low.process(noise.bipolar(), 5000.0 * std::exp(-t / 0.05) + 200.0) *
                   static_cast<float>(std::exp(-t / 0.06));
    }
    place(out, crack, 0, 0.9f);
    return out;
}

// Falling notes that end in a long wobbling slide: the player dies.
AudioBuffer death() {
    auto out = effectBuffer(1.45);
    const char* steps[] = {"E5", "C#5", "A#4", "G4"};
    for (int i = 0; i < 4; ++i) {
        // Four notes start 0.12 s apart, at 0, 0.12, 0.24 and 0.36 s, each gliding from its pitch
        // to 0.97 of it.
        place(out,
              sweep(0.13, Waveform::Pulse, glide(note(steps[i]), note(steps[i]) * 0.97, 0.13),
                    hold(0.12), 0.3f),
              i * 0.12, 0.5f);
    }
    // The slide starts four spacings in, at 0.48 s, and runs to 1.43 s, inside the 1.45 s buffer.
    const double start = 0.48;
    const double length = 0.95;
    // Pitch falls to 0.18 of its start across the slide, while the 9 Hz term bends it by 2^±0.07,
    // about ±5%.
    auto wobble = [=](double t) {
        return note("F#4") * std::pow(0.18, t / length) *
               std::pow(2.0, 0.07 * std::sin(2.0 * M_PI * 9.0 * t));
    };
    place(out,
          sweep(
              length, Waveform::Pulse, wobble, [=](double t) { return 1.0 - t / length; }, 0.4f),
          start, 0.55f);
    // Halving the wobble keeps the triangle an octave below the pulse throughout.
    place(out,
          sweep(
              length, Waveform::Triangle, [=](double t) { return wobble(t) / 2; },
              [=](double t) { return 1.0 - t / length; }),
          start, 0.35f);
    return out;
}

// The sad descending "wah, wah, wah, waaah" of a lost game.
AudioBuffer gameOver() {
    auto out = effectBuffer(2.7);
    const char* tune[] = {"G4", "F#4", "F4", "E4"};
    const double lengths[] = {0.38, 0.38, 0.38, 1.4};
    double at = 0.0;
    // Notes start at 0, 0.38, 0.76 and 1.14 s; the last is held 1.34 s, to 2.48 s, leaving 0.22 s
    // of the 2.7 s buffer after it.
    for (int i = 0; i < 4; ++i) {
        // The horn is rebuilt for each note, so only the last, long note gets vibrato depth.
        Instrument horn;
        horn.wave = Waveform::Saw;
        horn.detune = 8.0f;
        horn.cutoff = 500.0f;
        horn.filterEnv = 1600.0f;
        horn.resonance = 1.4f;
        horn.envelope = {0.04f, 0.25f, 0.6f, 0.2f};
        horn.vibratoRate = 5.0f;
        horn.vibratoDepth = i == 3 ? 0.35f : 0.0f;
        horn.vibratoDelay = 0.25f;
        horn.slide = 0.05f;
        // Each note is held 0.06 s less than its slot, so consecutive notes stay apart.
        place(out, horn.render(note(tune[i]), lengths[i] - 0.06, 1.0f, 3 + i), at, 0.6f);
        Instrument bass;
        bass.wave = Waveform::Triangle;
        bass.envelope = {0.01f, 0.2f, 0.7f, 0.15f};
        // Dividing by 4 puts the bass two octaves below the horn.
        place(out, bass.render(note(tune[i]) / 4, lengths[i] - 0.06, 1.0f, 9), at, 0.5f);
        at += lengths[i];
    }
    return out;
}

// A bright rising fanfare that lands on a ringing major chord: level done.
AudioBuffer passLevel() {
    auto out = effectBuffer(2.3);
    Instrument lead;
    lead.wave = Waveform::Pulse;
    lead.duty = 0.25f;
    lead.cutoff = 5000.0f;
    lead.envelope = {0.005f, 0.08f, 0.7f, 0.12f};
    lead.vibratoRate = 6.0f;
    lead.vibratoDepth = 0.2f;
    lead.vibratoDelay = 0.2f;
    const char* run[] = {"C5", "E5", "G5", "C6"};
    // Only the first three run notes are played here, at 0, 0.11 and 0.22 s; the top C6 comes at
    // 0.33 s and is held 1.1 s.
    for (int i = 0; i < 3; ++i)
        place(out, lead.render(note(run[i]), 0.1, 0.9f, 1), i * 0.11, 0.45f);
    place(out, lead.render(note("C6"), 1.1, 1.0f, 1), 0.33, 0.5f);
    Instrument pad;
    pad.wave = Waveform::Saw;
    pad.detune = 12.0f;
    pad.cutoff = 1800.0f;
    pad.envelope = {0.02f, 0.4f, 0.6f, 0.6f};
    // The pad's C, E and G start together with the held C6, at 0.33 s.
    for (const char* n : {"C4", "E4", "G4"})
        place(out, pad.render(note(n), 1.1, 0.8f, 2), 0.33, 0.22f);
    Instrument sparkle;
    sparkle.wave = Waveform::Sine;
    sparkle.envelope = {0.002f, 0.15f, 0.0f, 0.05f};
    const char* glints[] = {"G6", "C7", "E7", "G7", "C7", "E7"};
    // Six glints start at 0.45 s, 0.09 s apart, the last at 0.9 s.
    for (int i = 0; i < 6; ++i)
        place(out, sparkle.render(note(glints[i]), 0.15, 1.0f, 3), 0.45 + i * 0.09, 0.18f);
    place(out,
          sweep(
              0.5, Waveform::Triangle, [](double) { return note("C3"); }, strike(0.005, 0.3)),
          0.33, 0.5f);
    return out;
}

// A quick falling "pew" with a puff of noise: an enemy fires.
AudioBuffer enemyShoot() {
    auto out = effectBuffer(0.28);
    place(out, sweep(0.28, Waveform::Saw, glide(1500, 160, 0.22), strike(0.002, 0.07)), 0, 0.5f);
    place(out, sweep(0.28, Waveform::Square, glide(1100, 120, 0.22), strike(0.002, 0.06)), 0, 0.3f);
    place(out,
          sweep(
              0.05, Waveform::Noise, [](double) { return 9000.0; }, strike(0.001, 0.012)),
          0, 0.4f);
    return out;
}

// A hollow metal clang with a rattle: a robot takes a hit and keeps going.
AudioBuffer enemyDamaged() {
    auto out = effectBuffer(0.4);
    // Inharmonic partials of a struck steel shell.
    const double partials[][3] = {{420, 0.14, 0.45}, {1130, 0.09, 0.3}, {1790, 0.06, 0.22}};
    for (const auto& p : partials) {
        const double f = p[0];
        place(out,
              sweep(
                  0.38, Waveform::Sine, [f](double) { return f; }, strike(0.001, p[1])),
              0, static_cast<float>(p[2]));
    }
    place(out, sweep(0.3, Waveform::Square, glide(260, 90, 0.25), strike(0.002, 0.05)), 0, 0.3f);
    place(out,
          sweep(
              0.06, Waveform::Noise, [](double) { return 6000.0; }, strike(0.0005, 0.015)),
          0, 0.5f);
    return out;
}

// A crackling electric zap: a robot's touch shocks the player.
AudioBuffer enemyAttack() {
    auto out = effectBuffer(0.3);
    place(out, sweep(0.3, Waveform::Saw, glide(90, 60, 0.28), strike(0.003, 0.12)), 0, 0.5f);
    place(out, sweep(0.3, Waveform::Square, glide(2400, 700, 0.26), strike(0.002, 0.06)), 0, 0.18f);
    Random noise(31);
    Filter band(FilterMode::BandPass, 2.0f);
    std::vector<float> crackle(static_cast<std::size_t>(0.26 * kSampleRate));
    for (std::size_t i = 0; i < crackle.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Bursts forty times a second, dying away.
        const double burst = 0.5 + 0.5 * std::sin(2.0 * M_PI * 40.0 * t);
        // burst swings between 0 and 1 forty times a second, and the exponential leaves e^−3 ≈
        // 0.05 of the level by 0.24 s.
        crackle[i] =
            band.process(noise.bipolar(), 3500.0) * static_cast<float>(burst * std::exp(-t / 0.08));
    }
    place(out, crackle, 0.005, 0.8f);
    return out;
}

// A mechanical click-clunk: a lever or receiver throws its switch.
AudioBuffer laserSwitch() {
    auto out = effectBuffer(0.22);
    // The click is a 0.01 s noise tick at 0, then two sine partials at 1870 and 2710 Hz from 4 ms.
    place(out,
          sweep(
              0.01, Waveform::Noise, [](double) { return 16000.0; }, strike(0.0005, 0.002)),
          0, 0.8f);
    place(out,
          sweep(
              0.2, Waveform::Sine, [](double) { return 1870.0; }, strike(0.001, 0.03)),
          0.004, 0.3f);
    place(out,
          sweep(
              0.2, Waveform::Sine, [](double) { return 2710.0; }, strike(0.001, 0.02)),
          0.004, 0.2f);
    // The clunk follows at 35 ms: a low falling sine with its own short noise tick.
    place(out, sweep(0.12, Waveform::Sine, glide(140, 70, 0.08), strike(0.002, 0.03)), 0.035, 0.7f);
    place(out,
          sweep(
              0.01, Waveform::Noise, [](double) { return 8000.0; }, strike(0.0005, 0.003)),
          0.035, 0.5f);
    return out;
}

// A humming power sweep, up (on) or down (off), with a whine above it.
AudioBuffer laserPower(bool on) {
    // The on and off sweeps mirror each other. On goes 55 to 220 in pitch and 250 to 5000 in
    // filter frequency over 0.75 s. Off goes 220 to 45 and 5000 to 200 over 0.6 s. Both glides
    // take 0.8 × length.
    const double length = on ? 0.75 : 0.6;
    auto out = effectBuffer(length);
    const double lowA = on ? 55 : 220, lowB = on ? 220 : 45;
    const double cutA = on ? 250 : 5000, cutB = on ? 5000 : 200;
    const double whineA = on ? 1100 : 2400, whineB = on ? 2400 : 500;
    const auto pitch = glide(lowA, lowB, length * 0.8);
    const auto cut = glide(cutA, cutB, length * 0.8);
    Oscillator buzz(Waveform::Saw), sub(Waveform::Square);
    Filter filter(FilterMode::LowPass, 2.5f);
    std::vector<float> hum(static_cast<std::size_t>(length * kSampleRate));
    for (std::size_t i = 0; i < hum.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Turning on fades in over 0.1 s and out over the last 0.15 s; turning off rises within 10
        // ms, then falls linearly to zero at the end.
        const double level = on ? std::min(1.0, t / 0.1) * std::min(1.0, (length - t) / 0.15)
                                : std::min(1.0, t / 0.01) * (1.0 - t / length);
        // Flutters between 0.5 and 1.0 at 30 Hz.
        const double flutter = 0.75 + 0.25 * std::sin(2.0 * M_PI * 30.0 * t);
        // The square runs at half the saw's pitch, an octave below.
        const float raw = 0.6f * buzz.next(pitch(t)) + 0.4f * sub.next(pitch(t) * 0.5);
        hum[i] = filter.process(raw, cut(t)) * static_cast<float>(level * flutter);
    }
    place(out, hum, 0, 0.8f);
    // On power-up the whine grows linearly over the whole sound and is cut in its last 0.1 s. On
    // power-down it falls linearly after a 10 ms rise.
    auto whineLevel = [=](double t) {
        return on ? std::min(1.0, t / length) * std::min(1.0, (length - t) / 0.1)
                  : (1.0 - t / length) * std::min(1.0, t / 0.01);
    };
    place(out, sweep(length, Waveform::Sine, glide(whineA, whineB, length), whineLevel), 0, 0.15f);
    return out;
}

// Quick rising arpeggio with a springy echo: the higher-jump pickup.
AudioBuffer pickupJump() {
    auto out = effectBuffer(0.6);
    const char* run[] = {"C5", "E5", "G5", "C6", "E6"};
    for (int echoIndex = 0; echoIndex < 2; ++echoIndex) {
        for (int i = 0; i < 5; ++i) {
            // The five notes come 0.05 s apart. The second round starts 0.15 s later at gain 0.2
            // instead of 0.5; it is the echo and ends by 0.15 + 0.2 + 0.07 = 0.42 s.
            const double at = i * 0.05 + echoIndex * 0.15;
            const float gain = echoIndex == 0 ? 0.5f : 0.2f;
            place(out,
                  sweep(
                      0.07, Waveform::Pulse, [=](double) { return note(run[i]); }, hold(0.065),
                      0.125f),
                  at, gain);
        }
    }
    place(out,
          sweep(0.3, Waveform::Triangle, glide(note("C4"), note("C5"), 0.25), strike(0.005, 0.1)),
          0, 0.4f);
    return out;
}

// A fast trill climbing over a rushing whoosh: the speed pickup.
AudioBuffer pickupSpeed() {
    const double length = 0.65;
    auto out = effectBuffer(length);
    auto trill = [=](double t) {
        // The base climbs fourfold, 380 to 1520 Hz, and fmod(t × 28, 1) switches between base and
        // 1.26 × base 56 times a second.
        const double base = 380.0 * std::pow(4.0, t / length);
        return std::fmod(t * 28.0, 1.0) < 0.5 ? base : base * 1.26;
    };
    auto level = [=](double t) { return std::min(1.0, t / 0.02) * (1.0 - t / length); };
    place(out, sweep(length, Waveform::Square, trill, level), 0, 0.35f);
    Random noise(5);
    Filter band(FilterMode::BandPass, 2.0f);
    std::vector<float> whoosh(static_cast<std::size_t>(length * kSampleRate));
    for (std::size_t i = 0; i < whoosh.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The band-pass frequency sweeps tenfold, 600 to 6000 Hz; the sine envelope is 0 at both
        // ends and 1 at 0.325 s.
        whoosh[i] = band.process(noise.bipolar(), 600.0 * std::pow(10.0, t / length)) *
                    static_cast<float>(std::sin(M_PI * t / length));
    }
    place(out, whoosh, 0, 0.9f);
    return out;
}

// A glassy bell over a clock whose ticks slow to a stop: the time pickup.
AudioBuffer pickupTimestop() {
    const double length = 1.6;
    auto out = effectBuffer(length);
    // Two-operator FM bell; the inharmonic ratio makes it glassy.
    for (double strikeAt : {0.0, 0.28}) {
        // Each bell's vector is cut to the time left after its strike, so the E5 struck at 0.28 s
        // also ends with the buffer.
        std::vector<float> bell(static_cast<std::size_t>((length - strikeAt) * kSampleRate));
        const double carrier = strikeAt == 0.0 ? note("A5") : note("E5");
        for (std::size_t i = 0; i < bell.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The FM index starts at 3 and decays with a 0.25 s time constant, so the modulator at
            // 3.5 × the carrier colours the attack and fades, leaving a purer sine.
            const double index = 3.0 * std::exp(-t / 0.25);
            const double mod = std::sin(2.0 * M_PI * carrier * 3.5 * t) * index;
            bell[i] = static_cast<float>(std::sin(2.0 * M_PI * carrier * t + mod) *
                                         std::min(1.0, t / 0.002) * std::exp(-t / 0.45));
        }
        place(out, bell, strikeAt, 0.4f);
    }
    // Ticks drawn further and further apart, lower and lower.
    double at = 0.05;
    double gap = 0.07;
    // Each gap grows 1.3×, so ticks fall at 0.05, 0.12, 0.211, 0.329, 0.483, 0.683, 0.943 and
    // 1.281 s. The next would be 1.720, past 1.6 − 0.05 = 1.55, so eight ticks sound.
    for (int i = 0; i < 9 && at < length - 0.05; ++i) {
        // Even ticks start from 3000 Hz and odd ones from 2200, each scaled by 0.9^i, down to
        // about 1052 Hz for the eighth.
        const double f = (i % 2 ? 2200.0 : 3000.0) * std::pow(0.9, i);
        place(out,
              sweep(
                  0.04, Waveform::Sine, [=](double) { return f; }, strike(0.0005, 0.006)),
              at, 0.35f);
        at += gap;
        gap *= 1.3;
    }
    // A triangle gliding 660 to 220 across the whole sound, with a 50 ms fade-in and a linear
    // fade-out.
    place(out,
          sweep(length, Waveform::Triangle, glide(660, 220, length),
                [=](double t) { return std::min(1.0, t / 0.05) * (1.0 - t / length); }),
          0, 0.25f);
    return out;
}

// Crackling, humming sizzle of a red beam on the player; loops seamlessly.
AudioBuffer laserDamage() {
    // Every part repeats exactly once a second: tones on whole hertz, the
    // noise from a one-second table. Two seconds are made and the second is
    // kept, so the filters are already in their steady cycle at the seam.
    const std::size_t period = kSampleRate;
    // The one-second table is the only noise source, so the noise repeats exactly each period.
    Random random(23);
    std::vector<float> table(period);
    for (float& s : table) s = random.bipolar();
    Oscillator hum(Waveform::Saw), buzz(Waveform::Square);
    Filter band(FilterMode::BandPass, 1.5f);
    Filter tone(FilterMode::LowPass, 0.8f);
    AudioBuffer twice(1, period * 2);
    float* data = twice.channel(0);
    for (std::size_t i = 0; i < period * 2; ++i) {
        // Time wraps each period, so the 12 Hz flutter and the 3 Hz swell restart in phase at the
        // seam.
        const double t = static_cast<double>(i % period) / kSampleRate;
        const double flutter = 0.65 + 0.35 * std::sin(2.0 * M_PI * 12.0 * t);
        const float body = tone.process(0.6f * hum.next(100.0) + 0.4f * buzz.next(150.0), 1800.0);
        // Crackle: bursts of noise whose density swells 3 times a second.
        const double swell = 0.5 + 0.5 * std::sin(2.0 * M_PI * 3.0 * t);
        const float grain = table[i % period];
        // A grain passes only when its magnitude exceeds a threshold that drops from 0.985 at
        // swell 0 to 0.965 at swell 1, so the loud phases let more grains through.
        const float crackle =
            std::fabs(grain) > 0.985f - 0.02f * static_cast<float>(swell) ? grain : 0.0f;
        // Reading at i × 7 gives the sizzle a different order from the crackle. Because (i +
        // period) × 7 ≡ i × 7 mod period, it still repeats each second.
        const float sizzle = band.process(table[(i * 7) % period], 3200.0);
        data[i] = body * static_cast<float>(flutter) * 0.6f + crackle * 0.5f + sizzle * 0.5f;
    }
    // Keeps the second second of the mono buffer.
    return twice.slice(period, period);
}

// Converts a name such as "A5" to noteFrequency of its MIDI number; a bad name throws from
// parseNoteName.
double note(const char* name) {
    return noteFrequency(parseNoteName(name));
}

}  // namespace

// The same sixteen names are the keys of renderSoundEffect's table, so a new sound needs an entry
// in both.
std::vector<std::string> soundEffectNames() {
    return {"jump.wav",       "death.wav",        "damage.wav",        "game_over.wav",
            "pass_level.wav", "enemy_shoot.wav",  "laser_switch.wav",  "laser_on.wav",
            "laser_off.wav",  "pickup_jump.wav",  "pickup_speed.wav",  "pickup_timestop.wav",
            "vorrakin.wav",   "laser_damage.wav", "enemy_damaged.wav", "enemy_attack.wav"};
}

AudioBuffer renderSoundEffect(const std::string& fileName) {
    // Built on the first call; laser_on.wav and laser_off.wav share laserPower through small
    // lambdas.
    static const std::map<std::string, std::function<AudioBuffer()>> kRecipes = {
        {"jump.wav", jump},
        {"death.wav", death},
        {"damage.wav", damage},
        {"game_over.wav", gameOver},
        {"pass_level.wav", passLevel},
        {"enemy_shoot.wav", enemyShoot},
        {"laser_switch.wav", laserSwitch},
        {"laser_on.wav", [] { return laserPower(true); }},
        {"laser_off.wav", [] { return laserPower(false); }},
        {"pickup_jump.wav", pickupJump},
        {"pickup_speed.wav", pickupSpeed},
        {"pickup_timestop.wav", pickupTimestop},
        {"vorrakin.wav", battleCry},
        {"laser_damage.wav", laserDamage},
        {"enemy_damaged.wav", enemyDamaged},
        {"enemy_attack.wav", enemyAttack},
    };
    const auto found = kRecipes.find(fileName);
    // An unlisted name is an error, not an empty sound.
    if (found == kRecipes.end()) throw std::runtime_error("no recipe for sound '" + fileName + "'");
    AudioBuffer buffer = found->second();
    // One-shots get tiny fades so they never start or stop with a click; the
    // loop must keep its seam untouched.
    if (fileName != "laser_damage.wav") buffer.fadeEdges(0.002, 0.01);
    buffer.normalise(0.9f);
    return buffer;
}

}  // namespace synth

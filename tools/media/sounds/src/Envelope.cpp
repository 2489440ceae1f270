/*
 * Computes an ADSR level per sample: the held part follows attack, decay and sustain, and after
 * let-go the level reached then falls along a squared ramp to zero at the end of release, a
 * quarter of it halfway.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
// Zero-length stages are skipped without dividing; with the defaults, 0.055 s in gives 1 - 0.3 ×
// 0.5 = 0.85.
float heldLevel(const Envelope& e, double t) {
    if (t < e.attack) return static_cast<float>(t / e.attack);
    t -= e.attack;
    if (t < e.decay) return static_cast<float>(1.0 - (1.0 - e.sustain) * (t / e.decay));
    return e.sustain;
}
}  // namespace

float Envelope::level(double time, double held) const {
    if (time < 0.0) return 0.0f;
    if (time < held) return heldLevel(*this, time);
    const double t = time - held;
    if (t >= release) return 0.0f;
    // Exponential-looking release from wherever the note was let go.
    const double x = 1.0 - t / release;
    return heldLevel(*this, held) * static_cast<float>(x * x);
}

}  // namespace synth

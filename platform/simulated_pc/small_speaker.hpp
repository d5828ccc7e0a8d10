#pragma once
// A PC's small speaker: the line through a band-pass, no DC, little bass and
// little above a few kHz, as the listener heard it from the PC's case.
//
// The figures: published models of the PC speaker in emulators put its
// high-pass between about 120 and 500 Hz and its low-pass at about 4 to
// 5 kHz, of orders 2 to 5. Here:
//   - 300 Hz, 2nd order (Butterworth): the small cone moves little air
//     below a few hundred Hz, and the line's DC (half of its swing for a
//     middle level) goes within a few milliseconds of a sound's start;
//   - 4 kHz, 3rd order, its pole pair damped as a Bessel filter's (quality
//     0.69): the cone's roll-off, without the ringing of a sharper corner;
//   - 1.5 kHz, 1st order: the case and its grille, a gentle loss of highs
//     from well below the cone's limit. With the damped cone it keeps a
//     sound's start from clicking: the steepest step there is about a
//     ninth of the line's, while a 1 kHz tone loses about 2 dB.
// All sections are recursive (three biquads), so the model costs a few
// operations per sample. shape computes the same cascade restated: the
// sections' zeros as one short filter in whole numbers, then their poles as
// one recursion of order 6, BLOCK outputs at a time from the ORDER last ones
// (look-ahead: vectors of outputs, and one dependence per block, not one per
// sample). Blocks start at whole multiples of BLOCK samples from the first,
// and a block that a call leaves open is finished by the next, so the
// output is the same however the line is split into calls. The two forms
// differ by rounding alone, within one unit of the output; processors
// without 4-double vectors and fused multiply-adds (AVX2 and FMA) run the
// plain cascade, which is the faster there.
//
// No clipping: with no gain at DC the output is the filter's response to
// the line less its middle value LINE_HIGH / 2, so |output| <= L1 * V *
// LINE_HIGH / 2, where L1 (about 1.58) is the sum of |impulse response| of
// the band-pass and V (about 1.8) the total variation of the line's
// band-limited step, relative to the step: about 23200, inside 16 bits
// for any line whatever (full-scale squares reach about 9800). The tests
// compute both figures.
#include <array>
#include <cstdint>

#include "platform/simulated_pc/speaker_model.hpp"

namespace simulated_pc {

class SmallSpeaker final : public SpeakerModel {
public:
    SmallSpeaker();
    void shape(std::span<const std::int32_t> line, std::span<std::int16_t> sound) override;

    // One biquad, transposed direct form II, with y's share of the state
    // taken through its parts (c1 = b1 - a1 b0, c2 = b2 - a2 b0): each state
    // waits on the last one alone, not on the output first.
    struct Section {
        double b0, c1, c2, a1, a2;
        double s1 = 0, s2 = 0;
        double step(double x) {
            const double y = b0 * x + s1;
            const double next = c1 * x - a1 * s1 + s2;
            s2 = c2 * x - a2 * s1;
            s1 = next;
            return y;
        }
    };
    // The band-pass alone, on any value, as the plain cascade (its own state,
    // apart from shape's): for tests of its bound and response, and of shape.
    double filter(double x) { return sections_[2].step(sections_[1].step(sections_[0].step(x))); }

    // The recursion's order, and the outputs computed together.
    static constexpr std::size_t ORDER = 6;
    static constexpr std::size_t BLOCK = 8;
    // The zeros: (1 - z^-1)^2 (1 + z^-1)^4, the high-pass's pair at DC and the
    // low-passes' four at half the rate; the sections' gains go with the poles.
    static constexpr std::array<int, ORDER + 1> ZEROS = {1, 2, -1, -4, -1, 2, 1};

    // A block's outputs: from_past[j] times the output ORDER - j samples
    // before the block, plus the response to each of the zeros' outputs in
    // it: from_input[3 + n], n samples after (3 zeros first, so that a
    // vector of 4 outputs reads 4 entries in a row).
    struct LookAhead {
        alignas(32) std::array<std::array<double, BLOCK>, ORDER> from_past;
        alignas(32) std::array<double, 3 + BLOCK> from_input;
    };

private:
    std::array<Section, 3> sections_;
    LookAhead ahead_;
    // shape's state: the outputs of the block before the open one; the line's
    // ORDER samples before it, then the `open_` samples of it given so far.
    std::array<double, BLOCK> past_{};
    std::array<std::int32_t, ORDER + BLOCK> recent_{};
    std::size_t open_ = 0;
};

}  // namespace simulated_pc

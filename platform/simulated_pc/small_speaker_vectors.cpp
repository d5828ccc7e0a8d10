#include "platform/simulated_pc/small_speaker_vectors.hpp"

#include <cstring>
#include <immintrin.h>
#include <utility>

namespace simulated_pc {
namespace {

constexpr std::size_t ORDER = SmallSpeaker::ORDER;
constexpr std::size_t BLOCK = SmallSpeaker::BLOCK;
constexpr std::size_t CHUNK = LOOK_AHEAD_CHUNK;

// Four doubles as one vector (the compilers' vector extension).
// (By reference only: a vector wider than the default target's passes differently.)
constexpr std::size_t LANES = 4;
constexpr std::size_t VECTORS = BLOCK / LANES;
using Lanes = double __attribute__((vector_size(LANES * sizeof(double))));
static_assert(BLOCK % LANES == 0 && BLOCK >= ORDER && ORDER == 6);

inline void load(Lanes& v, const double* from) { std::memcpy(&v, from, sizeof v); }
inline void store(double* to, const Lanes& v) { std::memcpy(to, &v, sizeof v); }

// For the look-ahead's processors only (see run).
__attribute__((target("avx2,fma"))) inline void sound_of(std::int16_t* to, const Lanes& output) {
    // The clamp is never reached (see the header); kept so that no input can wrap.
    const __m256d y = _mm256_min_pd(_mm256_max_pd(output, _mm256_set1_pd(-32768.0)), _mm256_set1_pd(32767.0));
    // Rounded to the nearest (even on a half).
    const __m128i whole = _mm256_cvttpd_epi32(_mm256_round_pd(y, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packs_epi32(whole, whole));
}

// The last ORDER of the outputs before, each in all lanes of a vector.
template <std::size_t... J>
__attribute__((target("avx2,fma"))) inline void in_all_lanes(Lanes (&p)[ORDER], const Lanes (&before)[VECTORS], std::index_sequence<J...>) {
    ((p[J] = _mm256_permute4x64_pd(before[(BLOCK - ORDER + J) / LANES], (BLOCK - ORDER + J) % LANES * 0x55)), ...);
}

}  // namespace

// `end` samples of the line (whole blocks, at most CHUNK), after the ORDER
// in `before_line`, through the zeros, the poles, the clamp and the
// rounding into `sound`; `past` the outputs of the block before, then of
// the last one. For processors with 4 doubles to a vector register and
// fused multiply-adds.
__attribute__((target("avx2,fma"))) void run_look_ahead(const SmallSpeaker::LookAhead& m, const std::int32_t* before_line, const std::int32_t* samples,
                                             std::size_t end, std::array<double, BLOCK>& past, std::int16_t* sound) {
    // The zeros, on the line as doubles: a vector of 4 samples and the 6
    // before it, from whole vectors moved by a sample or two.
    const auto line = [](Lanes& v, const std::int32_t* x) {
        v = Lanes{static_cast<double>(x[0]), static_cast<double>(x[1]), static_cast<double>(x[2]), static_cast<double>(x[3])};
    };
    static_assert(ORDER == 6);
    Lanes back[ORDER + 1];  // back[k]: the samples from k before
    line(back[4], before_line + 2);
    line(back[5], before_line + 1);
    line(back[6], before_line);
    alignas(32) std::array<double, CHUNK> zeros_out;
    for (std::size_t i = 0; i < end; i += LANES) {
        line(back[0], samples + i);
        back[2] = _mm256_permute2f128_pd(back[4], back[0], 0x21);
        back[1] = _mm256_shuffle_pd(back[2], back[0], 0b0101);
        back[3] = _mm256_shuffle_pd(back[4], back[2], 0b0101);
        // The zeros are symmetric: pairs first, then a short tree.
        const auto term = [&](std::size_t k) { return static_cast<double>(SmallSpeaker::ZEROS[k]); };
        Lanes t0 = term(0) * (back[0] + back[6]), t1 = term(1) * (back[1] + back[5]);
        Lanes t2 = term(2) * (back[2] + back[4]), t3 = term(3) * back[3];
        t0 = (t0 + t1) + (t2 + t3);
        store(zeros_out.data() + i, t0);
        back[6] = back[2];
        back[5] = back[1];
        back[4] = back[0];
    }
    // The block before, in registers: the one dependence from block to block
    // goes through them, in as few steps as can be.
    Lanes before[VECTORS];
#pragma GCC unroll 4
    for (std::size_t v = 0; v < VECTORS; ++v) load(before[v], past.data() + v * LANES);
    for (std::size_t b = 0; b < end; b += BLOCK) {
        // The block before as sound, while this one waits on it.
        if (b > 0) {
#pragma GCC unroll 4
            for (std::size_t v = 0; v < VECTORS; ++v) sound_of(sound + b - BLOCK + v * LANES, before[v]);
        }
        const double* w = zeros_out.data() + b;
        Lanes next[VECTORS];
#pragma GCC unroll 4
        for (std::size_t v = 0; v < VECTORS; ++v) {
            // The block's inputs up to the last of these outputs, in four
            // sums: short chains, so that blocks overlap.
            Lanes part[LANES];
#pragma GCC unroll 16
            for (std::size_t i = 0; i < (v + 1) * LANES; ++i) {
                Lanes h;
                load(h, m.from_input.data() + LANES - 1 + v * LANES - i);
                if (i < LANES) {
                    part[i] = w[i] * h;
                } else {
                    part[i % LANES] += w[i] * h;
                }
            }
            const Lanes sum = (part[0] + part[1]) + (part[2] + part[3]);
            // The last ORDER outputs before, each in all lanes, summed in pairs.
            Lanes p[ORDER];
            in_all_lanes(p, before, std::make_index_sequence<ORDER>{});
#pragma GCC unroll 8
            for (std::size_t j = 0; j < ORDER; ++j) {
                Lanes h;
                load(h, m.from_past[j].data() + v * LANES);
                p[j] *= h;
            }
            next[v] = ((p[0] + p[1]) + (p[2] + p[3])) + ((p[4] + p[5]) + sum);
        }
#pragma GCC unroll 4
        for (std::size_t v = 0; v < VECTORS; ++v) before[v] = next[v];
    }
#pragma GCC unroll 4
    for (std::size_t v = 0; v < VECTORS; ++v) {
        sound_of(sound + end - BLOCK + v * LANES, before[v]);
        store(past.data() + v * LANES, before[v]);
    }
}


bool look_ahead_supported() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }

}  // namespace simulated_pc

#include "maker/title/cell_choice.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

#include "maker/title/vga_view.hpp"

namespace maker::title {

namespace {

constexpr int COLOURS = 16;

}  // namespace

float CellChooser::far_error(const Lab& shown, const Lab& wanted) const {
    const float dl = shown.l - wanted.l, da = shown.a - wanted.a, db = shown.b - wanted.b;
    return settings_.far_lightness * dl * dl + da * da + db * db;
}

CellChooser::CellChooser(const ConvertOptions& options, ChoiceSettings settings)
    : settings_(settings), backgrounds_(options.blink ? 16 : 8) {
    const auto& masks = glyph_masks();
    for (std::uint8_t code : allowed_glyphs(options)) {
        GlyphCounts g{code, {}, {}};
        const auto far = lit_counts(masks[code], FAR_GRID);
        const auto near = lit_counts(masks[code], NEAR_GRID);
        std::copy(far.begin(), far.end(), g.far.begin());
        std::copy(near.begin(), near.end(), g.near.begin());
        glyphs_.push_back(g);
    }
    const auto& pc = pc_colours_linear();
    far_mix_.resize(COLOURS * COLOURS * FAR_LEVELS);
    near_mix_.resize(COLOURS * COLOURS * NEAR_LEVELS);
    for (int f = 0; f < COLOURS; ++f) {
        for (int b = 0; b < COLOURS; ++b) {
            const std::size_t pair = static_cast<std::size_t>(f * COLOURS + b);
            for (int n = 0; n < FAR_LEVELS; ++n) {
                far_mix_[pair * FAR_LEVELS + static_cast<std::size_t>(n)] =
                    lab_of(mix(pc[static_cast<std::size_t>(f)], pc[static_cast<std::size_t>(b)], static_cast<float>(n) / (FAR_LEVELS - 1)));
            }
            for (int n = 0; n < NEAR_LEVELS; ++n) {
                near_mix_[pair * NEAR_LEVELS + static_cast<std::size_t>(n)] =
                    lightness_of(mix(pc[static_cast<std::size_t>(f)], pc[static_cast<std::size_t>(b)], static_cast<float>(n) / (NEAR_LEVELS - 1)));
            }
        }
    }
}

CellChoice CellChooser::choose(const CellTarget& target) const {
    struct PairErrors {
        int foreground, background;
        float bound;
        std::array<float, FAR_BLOCKS * FAR_LEVELS> far;
        std::array<float, NEAR_BLOCKS * NEAR_LEVELS> near;
    };
    // Only the pairs whose mixes come nearest the cell's mean colour are
    // judged sub-block by sub-block: a pair far from the mean cannot match
    // the blocks either.
    const int all_pairs = COLOURS * backgrounds_;
    Lab mean;
    for (const Lab& t : target.far) {
        mean.l += t.l / FAR_BLOCKS;
        mean.a += t.a / FAR_BLOCKS;
        mean.b += t.b / FAR_BLOCKS;
    }
    std::vector<std::pair<float, int>> nearness(static_cast<std::size_t>(all_pairs));
    for (int f = 0; f < COLOURS; ++f) {
        for (int b = 0; b < backgrounds_; ++b) {
            const Lab* far_mix = &far_mix_[static_cast<std::size_t>(f * COLOURS + b) * FAR_LEVELS];
            float least = std::numeric_limits<float>::max();
            for (int n = 0; n < FAR_LEVELS; ++n) {
                least = std::min(least, far_error(far_mix[n], mean));
            }
            nearness[static_cast<std::size_t>(f * backgrounds_ + b)] = {least, f * COLOURS + b};
        }
    }
    const auto judged = std::clamp<std::size_t>(settings_.pairs_judged, 1, nearness.size());
    // (nearness, pair) orders every pair apart: the same pairs are judged on every home.
    std::nth_element(nearness.begin(), nearness.begin() + static_cast<std::ptrdiff_t>(judged) - 1, nearness.end());

    const int pairs = static_cast<int>(judged);
    std::vector<PairErrors> errors(judged);
    // Each pair's error at every level of every sub-block, and the least it
    // can come to (each sub-block at its best level).
    for (std::size_t i = 0; i < judged; ++i) {
        const int f = nearness[i].second / COLOURS, b = nearness[i].second % COLOURS;
        PairErrors& e = errors[i];
        e.foreground = f;
        e.background = b;
        const std::size_t pair = static_cast<std::size_t>(nearness[i].second);
        const Lab* far_mix = &far_mix_[pair * FAR_LEVELS];
        const float* near_mix = &near_mix_[pair * NEAR_LEVELS];
        float bound = 0;
        for (int k = 0; k < FAR_BLOCKS; ++k) {
            const Lab& t = target.far[static_cast<std::size_t>(k)];
            float least = std::numeric_limits<float>::max();
            for (int n = 0; n < FAR_LEVELS; ++n) {
                const float err = far_error(far_mix[n], t);
                e.far[static_cast<std::size_t>(k * FAR_LEVELS + n)] = err;
                least = std::min(least, err);
            }
            bound += least;
        }
        for (int k = 0; k < NEAR_BLOCKS; ++k) {
            const float t = target.near[static_cast<std::size_t>(k)];
            float least = std::numeric_limits<float>::max();
            for (int n = 0; n < NEAR_LEVELS; ++n) {
                const float dl = near_mix[n] - t;
                const float err = settings_.near * dl * dl;
                e.near[static_cast<std::size_t>(k * NEAR_LEVELS + n)] = err;
                least = std::min(least, err);
            }
            bound += least;
        }
        e.bound = bound;
    }
    std::vector<int> order(static_cast<std::size_t>(pairs));
    std::iota(order.begin(), order.end(), 0);
    // Equal bounds go by the pair's number: the order (and so which of two
    // equally good cells is chosen) is the same whatever library sorts it,
    // as nth_element's, whose order among the nearest is not.
    const auto key = [&](int i) {
        return std::pair{errors[static_cast<std::size_t>(i)].bound, nearness[static_cast<std::size_t>(i)].second};
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });

    // Pairs in the order of their bounds, until no pair can beat the best.
    CellChoice best{' ', 0, 0, std::numeric_limits<float>::max()};
    for (int index : order) {
        const PairErrors& e = errors[static_cast<std::size_t>(index)];
        if (e.bound >= best.cost) break;
        for (const GlyphCounts& g : glyphs_) {
            const float bar = best.cost;
            float cost = 0;
            for (int k = 0; k < FAR_BLOCKS; ++k) cost += e.far[static_cast<std::size_t>(k * FAR_LEVELS + g.far[static_cast<std::size_t>(k)])];
            if (cost >= bar) continue;
            for (int k = 0; k < NEAR_BLOCKS; ++k) cost += e.near[static_cast<std::size_t>(k * NEAR_LEVELS + g.near[static_cast<std::size_t>(k)])];
            if (cost >= bar) continue;
            best = {g.code, static_cast<std::uint8_t>(e.foreground), static_cast<std::uint8_t>(e.background), cost};
        }
    }
    return plainest(best);
}

CellChoice CellChooser::plainest(CellChoice c) const {
    // A cell of one colour is a space on that background where it can be,
    // whichever of the many ways to draw it scored first (every glyph set
    // has the space).
    const GlyphMask& mask = glyph_masks()[c.glyph];
    if (mask.all()) {
        if (c.foreground >= backgrounds_) return c;  // a bright colour needs the full block
        c.background = c.foreground;
        c.glyph = ' ';
    } else if (mask.none() || c.foreground == c.background) {
        c.glyph = ' ';
    }
    return c;
}

}  // namespace maker::title

// The structural similarity index (Wang, Bovik, Sheikh, Simoncelli 2004) of
// two planes of the same size: local means, variances and covariance under a
// Gaussian window of sigma 1.5, averaged over the plane less a border of the
// window's radius.
#pragma once

#include "maker/title/plane.hpp"

namespace maker::title {

double ssim(const Plane& first, const Plane& second, double data_range);

}  // namespace maker::title

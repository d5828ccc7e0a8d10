#include "maker/title/ssim.hpp"

#include "maker/title/filters.hpp"

namespace maker::title {

double ssim(const Plane& x, const Plane& y, double data_range) {
    constexpr double WINDOW_SIGMA = 1.5;
    constexpr int BORDER = 5;  // the usual 11 × 11 window's radius
    const double c1 = (0.01 * data_range) * (0.01 * data_range);
    const double c2 = (0.03 * data_range) * (0.03 * data_range);
    Plane xx(x.width, x.height), yy(x.width, x.height), xy(x.width, x.height);
    for (std::size_t i = 0; i < x.values.size(); ++i) {
        xx.values[i] = x.values[i] * x.values[i];
        yy.values[i] = y.values[i] * y.values[i];
        xy.values[i] = x.values[i] * y.values[i];
    }
    const Plane mx = gaussian_blur(x, WINDOW_SIGMA, WINDOW_SIGMA), my = gaussian_blur(y, WINDOW_SIGMA, WINDOW_SIGMA);
    const Plane sxx = gaussian_blur(xx, WINDOW_SIGMA, WINDOW_SIGMA), syy = gaussian_blur(yy, WINDOW_SIGMA, WINDOW_SIGMA);
    const Plane sxy = gaussian_blur(xy, WINDOW_SIGMA, WINDOW_SIGMA);
    const int border_x = x.width > 2 * BORDER ? BORDER : 0, border_y = x.height > 2 * BORDER ? BORDER : 0;
    double sum = 0.0;
    long count = 0;
    for (int row = border_y; row < x.height - border_y; ++row) {
        for (int col = border_x; col < x.width - border_x; ++col) {
            const double ux = mx.at(col, row), uy = my.at(col, row);
            const double vx = sxx.at(col, row) - ux * ux, vy = syy.at(col, row) - uy * uy;
            const double cov = sxy.at(col, row) - ux * uy;
            sum += ((2 * ux * uy + c1) * (2 * cov + c2)) / ((ux * ux + uy * uy + c1) * (vx + vy + c2));
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<double>(count) : 1.0;
}

}  // namespace maker::title

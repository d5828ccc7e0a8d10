// The bench's pictures: photographs and drawings that Debian's packages
// ship, read where they are installed, and scenes drawn here (a poster
// with text, line art, a bright scene), each cropped to the screen's 4:3.
#pragma once

#include <string>
#include <vector>

#include "maker/title/picture.hpp"

namespace title_bench {

struct BenchPicture {
    std::string name;
    std::string kind;
    bool held_out = false;  // not looked at while tuning
    maker::title::Picture picture;
};

// The set, or an error naming the file that is missing.
std::vector<BenchPicture> picture_set(std::string& error);

// The picture read through stb_image (transparency composed on black);
// empty when it cannot be read.
maker::title::Picture read_picture(const std::string& path);

// The middle of the picture at 4:3.
maker::title::Picture crop_to_screen(const maker::title::Picture& picture);

// A photograph scaled up to width × height (bilinear), for the speed runs.
maker::title::Picture enlarged(const maker::title::Picture& picture, int width, int height);

}  // namespace title_bench

#pragma once
// Standard error pointed at /dev/null for the life of the object, so that what
// a library prints (alsa-lib's complaints about missing cards) never reaches
// the screen.
namespace sound_output {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace sound_output

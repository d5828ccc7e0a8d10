#include "bench/clip/speech_set.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

namespace clip_bench {
namespace {

constexpr double PAUSE_SECONDS = 0.4;  // before, between and after sentences

enum class Speaker { espeak, flite };
enum class Treatment { plain, music, quiet, clipped };

struct Recipe {
    const char* name;
    bool held_out;
    Speaker speaker;
    const char* voice;
    std::array<const char*, 3> sentences;
    Treatment treatment = Treatment::plain;
};

const std::array<Recipe, 9> RECIPES{{
    {"man, espeak", false, Speaker::espeak, "en-us",
     {"The birch canoe slid on the smooth planks.", "Glue the sheet to the dark blue background.", "It is easy to tell the depth of a well."}},
    {"woman, espeak", false, Speaker::espeak, "en-us+f3",
     {"These days a chicken leg is a rare dish.", "Rice is often served in round bowls.", "The juice of lemons makes fine punch."}},
    {"man, flite", false, Speaker::flite, "kal",
     {"The box was thrown beside the parked truck.", "Four hours of steady work faced us.", "A large size in stockings is hard to sell."}},
    {"man with music", false, Speaker::flite, "awb",
     {"The boy was there when the sun rose.", "A rod is used to catch pink salmon.", "The source of the huge river is the clear spring."},
     Treatment::music},
    {"quiet, woman", false, Speaker::espeak, "en-gb+f2",
     {"Kick the ball straight and follow through.", "Help the woman get back to her feet.", "A pot of tea helps to pass the evening."},
     Treatment::quiet},
    {"woman, flite", true, Speaker::flite, "slt",
     {"Smoky fires lack flame and heat.", "The soft cushion broke his fall.", "The salt breeze came across from the sea."}},
    {"loud, clipped, man", true, Speaker::flite, "rms",
     {"The girl at the booth sold fifty bonds.", "The small pup gnawed a hole in the sock.", "The fish twisted and turned on the bent hook."},
     Treatment::clipped},
    {"man, fast", true, Speaker::espeak, "en-gb-scotland",
     {"Press the pants and sew a button on the vest.", "The swan dive was far short of perfect.", "The beauty of the view stunned the young boy."}},
    {"woman with music", true, Speaker::espeak, "en-us+f4",
     {"Two blue fish swam in the tank.", "Her purse was full of useless trash.", "The colt reared and threw the tall rider."},
     Treatment::music},
}};

Sound say(const Recipe& recipe, const std::string& sentence, const std::filesystem::path& wav) {
    std::string command;
    if (recipe.speaker == Speaker::espeak) {
        const char* speed = std::string(recipe.name).find("fast") != std::string::npos ? " -s 200" : "";
        command = std::string("espeak-ng -v ") + recipe.voice + speed + " -w " + quoted(wav) + " '" + sentence + "'";
    } else {
        command = std::string("flite -voice ") + recipe.voice + " -t '" + sentence + "' -o " + quoted(wav);
    }
    if (!run(command + " >/dev/null 2>&1")) throw std::runtime_error("could not run: " + command);
    return read_sound(wav);
}

double rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(x.size(), 1)));
}

// Chords of a few harmonics each, a bass under them, a second each,
// softly attacked: music, made here.
void add_music(Sound& sound, double under_speech_db) {
    constexpr std::array<std::array<double, 3>, 4> CHORDS{{{220.0, 261.63, 329.63}, {174.61, 220.0, 261.63},
                                                           {196.0, 246.94, 293.66}, {164.81, 207.65, 246.94}}};
    const double speech = rms(sound.samples);
    std::vector<float> music(sound.samples.size());
    for (std::size_t i = 0; i < music.size(); ++i) {
        const double t = static_cast<double>(i) / sound.rate_hz;
        const auto chord = CHORDS[static_cast<std::size_t>(t) % CHORDS.size()];
        const double within = t - std::floor(t);
        const double envelope = std::min(1.0, within / 0.03) * std::exp(-1.5 * within);
        double v = 0.0;
        for (double f : chord) {
            for (int h = 1; h <= 4; ++h) v += std::sin(2.0 * std::numbers::pi * f * h * t) / (h * h);
        }
        v += 1.5 * std::sin(2.0 * std::numbers::pi * chord[0] / 2.0 * t);
        music[i] = static_cast<float>(v * envelope);
    }
    const double scale = speech / rms(music) * std::pow(10.0, -under_speech_db / 20.0);
    for (std::size_t i = 0; i < music.size(); ++i) sound.samples[i] += static_cast<float>(music[i] * scale);
}

void treat(Sound& sound, Treatment treatment) {
    std::mt19937 random(27);
    switch (treatment) {
        case Treatment::plain:
            break;
        case Treatment::music:
            add_music(sound, 10.0);
            break;
        case Treatment::quiet: {
            // 34 dB down, over a noise floor and a mains hum, as a far microphone hears it.
            std::normal_distribution<float> noise(0.0f, 1.0f);
            for (std::size_t i = 0; i < sound.samples.size(); ++i) {
                const double t = static_cast<double>(i) / sound.rate_hz;
                sound.samples[i] = static_cast<float>(sound.samples[i] * 0.02 + 0.0003 * noise(random) +
                                                      0.001 * std::sin(2.0 * std::numbers::pi * 50.0 * t));
            }
            break;
        }
        case Treatment::clipped:
            // 18 dB too loud for the recorder, clipped at full scale.
            for (float& v : sound.samples) v = std::clamp(v * 8.0f, -1.0f, 1.0f);
            break;
    }
}

}  // namespace

std::vector<SpeechSound> make_speech_set(const std::filesystem::path& folder) {
    std::vector<SpeechSound> set;
    int n = 0;
    for (const Recipe& recipe : RECIPES) {
        SpeechSound s{recipe.name, recipe.held_out, {}};
        for (const char* sentence : recipe.sentences) {
            Sound said = say(recipe, sentence, folder / ("said" + std::to_string(n++) + ".wav"));
            if (s.sound.rate_hz == 0.0) {
                s.sound.rate_hz = said.rate_hz;
                s.sound.samples.assign(static_cast<std::size_t>(PAUSE_SECONDS * said.rate_hz), 0.0f);
            }
            s.sound.samples.insert(s.sound.samples.end(), said.samples.begin(), said.samples.end());
            s.sound.samples.insert(s.sound.samples.end(), static_cast<std::size_t>(PAUSE_SECONDS * said.rate_hz), 0.0f);
        }
        treat(s.sound, recipe.treatment);
        set.push_back(std::move(s));
    }
    return set;
}

}  // namespace clip_bench

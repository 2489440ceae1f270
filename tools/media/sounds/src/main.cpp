// bw_synth: makes the game's sound effects and music.
//   bw_synth effects <folder>            every effect as <folder>/<name>.wav
//   bw_synth song <file.song> <out.ogg>  one music loop
//   bw_synth names                       the effect file names, one a line
#include <fstream>
#include <iostream>
#include <string>

#include "Sequencer.h"
#include "Song.h"
#include "SoundEffects.h"

namespace {
int usage() {
    std::cerr << "usage: bw_synth effects <folder> | song <file.song> <out.ogg> | names\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "names" && argc == 2) {
            for (const auto& name : synth::soundEffectNames()) std::cout << name << '\n';
            return 0;
        }
        if (command == "effects" && argc == 3) {
            for (const auto& name : synth::soundEffectNames())
                synth::renderSoundEffect(name).writeWav(std::string(argv[2]) + "/" + name);
            return 0;
        }
        if (command == "song" && argc == 4) {
            std::ifstream in(argv[2]);
            if (!in) throw std::runtime_error(std::string("cannot open ") + argv[2]);
            const synth::Song song = synth::Song::parse(in, argv[2]);
            synth::renderSongLoop(song).writeOgg(argv[3], song.quality);
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "bw_synth: " << e.what() << '\n';
        return 1;
    }
    return usage();
}

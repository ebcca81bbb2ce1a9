// yatzy-icons: draws the game's SVG icon as the PNGs a desktop's icon theme looks for, at build
// time, so the installed game has an icon at every usual size without pictures kept in git.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: yatzy-icons ICON.svg OUT_DIR NAME SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[2];
    const std::string name = argv[3];
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 4096) {
            std::fprintf(stderr, "yatzy-icons: %s is not a size\n", argv[i]);
            return 2;
        }
        SDL_RWops* file = SDL_RWFromFile(argv[1], "rb");
        if (file == nullptr) {
            std::fprintf(stderr, "yatzy-icons: cannot read %s: %s\n", argv[1], SDL_GetError());
            return 1;
        }
        SDL_Surface* icon = IMG_LoadSizedSVG_RW(file, size, size);
        SDL_RWclose(file);
        if (icon == nullptr) {
            std::fprintf(stderr, "yatzy-icons: cannot draw %s: %s\n", argv[1], IMG_GetError());
            return 1;
        }
        const std::string side = std::to_string(size);
        const std::filesystem::path folder = out / (side + "x" + side) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string target = (folder / (name + ".png")).string();
        const int saved = IMG_SavePNG(icon, target.c_str());
        SDL_FreeSurface(icon);
        if (saved != 0) {
            std::fprintf(stderr, "yatzy-icons: cannot write %s: %s\n", target.c_str(),
                         IMG_GetError());
            return 1;
        }
    }
    return 0;
}

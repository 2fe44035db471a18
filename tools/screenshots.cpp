// Writes PNG screenshots of the menu and of each animation, taken from the real program in a
// private Xvfb, to the folder given (docs/ by make screenshots).
#include "harness.h"

#include <png.h>

#include <cstdio>
#include <iostream>
#include <thread>

namespace {

using namespace e2e;

bool write_png(const Image& image, const std::filesystem::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    static_assert(sizeof(Rgb) == 3, "pixels are packed RGB triples, as PNG_FORMAT_RGB reads them");
    return png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

bool shows_frame(Program& program, const char* caption, std::size_t blobs) {
    return program.wait_for_caption(caption) &&
           eventually([&] { return find_blobs(program.capture()).size() >= blobs; }, 10s);
}

// Lets an animation run on before its picture is taken; always true, to chain.
bool run_on(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
    return true;
}

bool save(Program& program, const std::filesystem::path& path) {
    const bool written = write_png(program.capture(), path);
    std::cout << (written ? "wrote " : "could not write ") << path.string() << '\n';
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "docs";
    std::filesystem::create_directories(folder);
    bool ok = true;
    {
        Program program;
        ok = program.wait_for_window() && shows_frame(program, "Escolha uma Animação", 50) &&
             save(program, folder / "menu.png");
        program.press("1");
        // A second of drift, so the picture is of the animation and not of its first frame.
        ok = ok && shows_frame(program, "Movimento dos Astros Celestes", 500) && run_on(1s) &&
             save(program, folder / "celestial-bodies.png");
    }
    {
        Program program;
        ok = ok && program.wait_for_window() && shows_frame(program, "Escolha uma Animação", 50);
        program.press("2");
        // Three seconds of launches, so that the sky is full.
        ok = ok && shows_frame(program, "Fogos de Artifício", 1) && run_on(3s) &&
             save(program, folder / "fireworks.png");
    }
    if (!ok) {
        std::cerr << "screenshots: the program did not reach every screen\n";
        return 1;
    }
    return 0;
}

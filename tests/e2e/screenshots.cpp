// Writes PNG screenshots of the menu and of each animation, taken from the real program in a
// private Xvfb, to the folder given (docs/ by make screenshots).
#include "harness.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

using namespace e2e;

void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xff));
    }
}

void put_chunk(std::string& out, const char* type, const std::string& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    put_u32(out, static_cast<std::uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

bool write_png(const Image& image, const std::filesystem::path& path) {
    std::string raw;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < image.width; ++x) {
            const Rgb pixel = image.at(x, y);
            raw += {static_cast<char>(pixel.r), static_cast<char>(pixel.g), static_cast<char>(pixel.b)};
        }
    }
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    packed.resize(packed_size);
    std::string header;
    put_u32(header, static_cast<std::uint32_t>(image.width));
    put_u32(header, static_cast<std::uint32_t>(image.height));
    header += {8, 2, 0, 0, 0};  // 8 bits, truecolour, deflate, no filter method, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out << png;
    return static_cast<bool>(out);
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

// The font: the first usable candidate opened, and a start-up ended on one that cannot be used.
#include "platform/font.h"
#include "sdl_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 2> SAMPLES{"Escolha uma animação:", "by Quirabel"};
constexpr const char* FOLDER_VARIABLE = "ANIMACOES_FONT_TEST_FOLDER";

class FontTest : public SdlTest {
protected:
    // A death test's child runs the test again from its start, in a process of its own that ends
    // before TearDown: it works in its parent's folder, named in the environment it inherits.
    void SetUp() override {
        SdlTest::SetUp();
        if (const char* parents = std::getenv(FOLDER_VARIABLE)) {
            folder = parents;
        } else {
            folder = fs::temp_directory_path() / ("animacoes-font-test-" + std::to_string(getpid()));
            setenv(FOLDER_VARIABLE, folder.c_str(), 1);
        }
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        unsetenv(FOLDER_VARIABLE);
    }

    fs::path write(const char* name, const std::string& bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }

    static std::string real_font() {
        std::ifstream in(platform::default_font_candidates().front(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path folder;
};

TEST_F(FontTest, AFontThatCannotBeUsedEndsStartUpWithStatusOneNamingThePath) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string font = real_font();
    ASSERT_GT(font.size(), 100000u);
    fs::create_directories(folder / "folder.ttf");
    const fs::path unusable[] = {
        folder / "missing.ttf",
        write("empty.ttf", ""),
        write("truncated.ttf", font.substr(0, font.size() / 2)),
        write("text.ttf", "This is not a font.\n"),
        folder / "folder.ttf",
    };
    for (const fs::path& path : unusable) {
        const std::vector<fs::path> candidates{path};
        EXPECT_EXIT(platform::load_font(candidates, 24, SAMPLES), testing::ExitedWithCode(1),
                    "animacoes: cannot open the font: .*" + path.filename().string());
    }
}

TEST_F(FontTest, TheFirstUsableCandidateIsOpened) {
    const std::vector<fs::path> candidates{folder / "missing.ttf", write("empty.ttf", ""),
                                           platform::default_font_candidates().front()};
    TTF_Font* font = platform::load_font(candidates, 24, SAMPLES);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(TTF_FontHeight(font), 20);
}

}  // namespace

// The installed program and the Debian package: their files, and the program they hold running.
#include "harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using namespace e2e;
namespace fs = std::filesystem;

struct Output {
    int status;
    std::string text;
};

Output run(const std::string& command) {
    Output output{-1, {}};
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) {
        return output;
    }
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe.get())) {
        output.text.append(buffer, got);
    }
    const int raw = pclose(pipe.release());
    output.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        char folder_template[] = "/tmp/animacoes-install-XXXXXX";
        ASSERT_NE(mkdtemp(folder_template), nullptr);
        folder = folder_template;
    }
    void TearDown() override { fs::remove_all(folder); }

    // The program in `root`, started far from it, reaches the menu and ends on Escape.
    static void expect_menu(const fs::path& executable) {
        Program program(executable);
        ASSERT_TRUE(program.wait_for_window()) << program.error_output();
        EXPECT_TRUE(program.wait_for_caption("Escolha uma Animação")) << program.caption();
        const bool drawn = eventually([&] { return find_bands(program.capture()).size() == 5; }, 5s);
        EXPECT_TRUE(drawn) << "the menu's five lines, in the installed font";
        program.press("Escape");
        EXPECT_EQ(program.wait_for_exit(), 0) << program.error_output();
    }

    fs::path folder;
};

const char* const INSTALLED_FILES[] = {
    "bin/animacoes",
    "share/animacoes/freesansbold.ttf",
    "share/applications/animacoes.desktop",
    "share/icons/hicolor/scalable/apps/animacoes.svg",
};

TEST_F(Installed, IntoAPrefixTheProgramFindsItsFontFromItsOwnPlace) {
    const Output install =
        run(std::string(CMAKE_COMMAND) + " --install " ANIMACOES_BUILD_DIR " --prefix " + folder.string());
    ASSERT_EQ(install.status, 0) << install.text;
    for (const char* file : INSTALLED_FILES) {
        EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
    }
    const Output valid = run("desktop-file-validate " + (folder / "share/applications/animacoes.desktop").string());
    EXPECT_EQ(valid.status, 0) << valid.text;
    EXPECT_EQ(valid.text, "");
    expect_menu(folder / "bin/animacoes");
}

TEST_F(Installed, FromTheDebianPackageWhichDependsOnSdlAndShipsEverything) {
    const Output pack =
        run("cd " ANIMACOES_BUILD_DIR " && " + std::string(CPACK_COMMAND) + " -G DEB -B " + folder.string());
    ASSERT_EQ(pack.status, 0) << pack.text;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".deb") {
            deb = entry.path();
        }
    }
    ASSERT_FALSE(deb.empty()) << pack.text;
    EXPECT_TRUE(deb.filename().string().starts_with("animacoes_")) << deb;

    const Output depends = run("dpkg-deb -f " + deb.string() + " Depends");
    EXPECT_NE(depends.text.find("libsdl2-2.0-0"), std::string::npos) << depends.text;
    EXPECT_NE(depends.text.find("libsdl2-ttf-2.0-0"), std::string::npos) << depends.text;
    const Output contents = run("dpkg-deb -c " + deb.string());
    for (const char* file : INSTALLED_FILES) {
        EXPECT_NE(contents.text.find(std::string("./usr/") + file), std::string::npos) << file << "\n" << contents.text;
    }

    const Output unpack = run("dpkg -x " + deb.string() + " " + (folder / "root").string());
    ASSERT_EQ(unpack.status, 0) << unpack.text;
    expect_menu(folder / "root/usr/bin/animacoes");
}

}  // namespace

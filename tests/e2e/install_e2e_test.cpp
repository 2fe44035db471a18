// The installed program and the Debian package: their files, and the program they hold running.
#include "expect.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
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
        // The first frame after the window shows: 4 s after it, under load, beside the package's tests
        // and other builds. A program that cannot draw ends, and the wait with it.
        bool drawn = false;
        eventually(
            [&] {
                drawn = find_bands(program.capture()).size() == 5;
                return drawn || !program.running();
            },
            30s);
        EXPECT_TRUE(drawn) << "the menu's five lines, in the installed font";
        EXPECT_TRUE(ends_on_escape(program));
    }

    fs::path folder;
};

const char* const INSTALLED_FILES[] = {
    "bin/animacoes",
    "share/animacoes/freesansbold.ttf",
    "share/applications/org.example.animacoes.desktop",
    "share/metainfo/org.example.animacoes.metainfo.xml",
    "share/icons/hicolor/scalable/apps/animacoes.svg",
    "share/man/man1/animacoes.1.gz",
    "share/doc/animacoes/copyright",
    "share/doc/animacoes/changelog.gz",
    "share/xscreensaver/config/animacoes.xml",
    "share/xscreensaver/config/animacoes-fireworks.xml",
    "libexec/xscreensaver/animacoes-fireworks",
    "share/applications/screensavers/animacoes.desktop",
    "share/applications/screensavers/animacoes-fireworks.desktop",
    "share/man/man1/animacoes-xscreensaver.1.gz",
    "bin/animacoes-xscreensaver",
};

// The screensavers run the program from xscreensaver's folder of hacks, where a relative link
// names it; under `prefix`, as installed there.
void expect_screensaver_link(const fs::path& prefix) {
    const fs::path link = prefix / "libexec/xscreensaver/animacoes";
    ASSERT_TRUE(fs::is_symlink(link)) << link;
    EXPECT_EQ(fs::read_symlink(link), "../../bin/animacoes");
    EXPECT_TRUE(fs::equivalent(link, prefix / "bin/animacoes"));
}

// What Debian's checkers say of the installed files: nothing, as long as they are well formed.
void expect_valid_metadata(const fs::path& share) {
    const Output desktop =
        run("desktop-file-validate " + (share / "applications/org.example.animacoes.desktop").string());
    EXPECT_EQ(desktop.status, 0) << desktop.text;
    EXPECT_EQ(desktop.text, "");
    // A screensaver's entry has no main category: the hint that says so is no fault.
    for (const char* entry : {"animacoes.desktop", "animacoes-fireworks.desktop"}) {
        const Output screensaver =
            run("desktop-file-validate --no-hints " + (share / "applications/screensavers" / entry).string());
        EXPECT_EQ(screensaver.status, 0) << entry << screensaver.text;
        EXPECT_EQ(screensaver.text, "") << entry;
    }
    const Output appstream = run("appstreamcli validate --no-net --pedantic " +
                                 (share / "metainfo/org.example.animacoes.metainfo.xml").string());
    EXPECT_EQ(appstream.status, 0) << appstream.text;
    EXPECT_EQ(appstream.text.find("W:"), std::string::npos) << appstream.text;
    EXPECT_EQ(appstream.text.find("E:"), std::string::npos) << appstream.text;
    // man's groff warnings (bad requests, lines it cannot break) go to its stderr.
    for (const char* manual : {"animacoes.1.gz", "animacoes-xscreensaver.1.gz"}) {
        const Output page = run("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 " +
                                (share / "man/man1" / manual).string() + " 2>&1 >/dev/null");
        EXPECT_EQ(page.status, 0) << manual << page.text;
        EXPECT_EQ(page.text, "") << manual;
    }
    EXPECT_NE(run("MANWIDTH=80 man -l " + (share / "man/man1/animacoes.1.gz").string()).text.find("F11"),
              std::string::npos);
}

TEST_F(Installed, IntoAPrefixTheProgramFindsItsFontFromItsOwnPlace) {
    const Output install =
        run(std::string(CMAKE_COMMAND) + " --install " ANIMACOES_BUILD_DIR " --prefix " + folder.string());
    ASSERT_EQ(install.status, 0) << install.text;
    for (const char* file : INSTALLED_FILES) {
        EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
    }
    expect_valid_metadata(folder / "share");
    expect_screensaver_link(folder);
    // Answered before any window: no display is needed.
    const Output version = run("env -u DISPLAY " + (folder / "bin/animacoes").string() + " --version");
    EXPECT_EQ(version.status, 0) << version.text;
    EXPECT_EQ(version.text, "animacoes " ANIMACOES_VERSION "\n");
    expect_menu(folder / "bin/animacoes");
}

TEST_F(Installed, FromADebianPackageThatLintianAcceptsAndThatUsesDebiansFont) {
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

    // As root lintian says so in a line of its own; anything else is a tag. It leaves a file of its
    // own in its temporary folder, which is the test's.
    const Output lintian = run("TMPDIR=" + folder.string() + " lintian --info --pedantic " + deb.string() +
                               " | grep -v 'running with root privileges'");
    EXPECT_EQ(lintian.text, "") << "lintian on " << deb;
    const Output depends = run("dpkg-deb -f " + deb.string() + " Depends");
    for (const char* package : {"libc6 (>= ", "libsdl2-2.0-0 (>= ", "libsdl2-ttf-2.0-0 (>= ", "fonts-freefont-ttf"}) {
        EXPECT_NE(depends.text.find(package), std::string::npos) << package << " in " << depends.text;
    }
    const Output contents = run("dpkg-deb -c " + deb.string());
    for (const char* file : INSTALLED_FILES) {
        EXPECT_NE(contents.text.find(std::string("./usr/") + file), std::string::npos) << file << "\n" << contents.text;
    }

    const Output unpack = run("dpkg -x " + deb.string() + " " + (folder / "root").string());
    ASSERT_EQ(unpack.status, 0) << unpack.text;
    const fs::path root = folder / "root";
    // Its program, stripped as Debian's are, keeps what Debian's hardening gave it.
    if (ANIMACOES_HARDENING) {
        const std::string program = (root / "usr/bin/animacoes").string();
        const Output hardening = run(std::string(CMAKE_COMMAND) + " -DPROGRAMS=" + program +
                                     " -DSOURCE_DIR=" ANIMACOES_SOURCE_DIR " -DCOMPILER=" ANIMACOES_CXX_COMPILER
                                     " -P " ANIMACOES_SOURCE_DIR "/tests/hardening_test.cmake");
        EXPECT_EQ(hardening.status, 0) << hardening.text;
    }
    expect_valid_metadata(root / "usr/share");
    expect_screensaver_link(root / "usr");
    // The font is a relative link to fonts-freefont-ttf's, which this machine has installed.
    const fs::path link = root / "usr/share/animacoes/freesansbold.ttf";
    ASSERT_TRUE(fs::is_symlink(link));
    const fs::path target = fs::read_symlink(link);
    EXPECT_TRUE(target.is_relative()) << target;
    const fs::path installed_target = (fs::path("/usr/share/animacoes") / target).lexically_normal();
    EXPECT_EQ(installed_target, "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf");
    EXPECT_TRUE(fs::is_regular_file(installed_target)) << installed_target;
    // Unpacked beside a copy of that package's font, the program finds it through the link.
    fs::create_directories(root / installed_target.relative_path().parent_path());
    fs::copy_file(installed_target, root / installed_target.relative_path());
    expect_menu(root / "usr/bin/animacoes");
}

// What CPack makes, without a word, where dpkg-shlibdeps is missing: a package that depends on
// the font alone. The check run on each package made removes it and fails the build.
TEST_F(Installed, APackageWhoseDependsLacksSDLsLibrariesIsRemovedAndFailsTheBuild) {
    const fs::path tree = folder / "tree";
    fs::create_directories(tree / "DEBIAN");
    std::ofstream(tree / "DEBIAN/control") << "Package: animacoes\nVersion: " ANIMACOES_VERSION
                                              "\nArchitecture: all\nMaintainer: a <a@example.org>\n"
                                              "Depends: fonts-freefont-ttf\nDescription: a test\n";
    const fs::path deb = folder / "animacoes.deb";
    const Output built = run("dpkg-deb --build " + tree.string() + " " + deb.string());
    ASSERT_EQ(built.status, 0) << built.text;
    const Output check = run(std::string(CMAKE_COMMAND) + " -DCPACK_PACKAGE_FILES=" + deb.string() + " -P " +
                             ANIMACOES_SOURCE_DIR "/cmake/package_check.cmake");
    EXPECT_NE(check.status, 0) << check.text;
    EXPECT_NE(check.text.find("does not depend on"), std::string::npos) << check.text;
    EXPECT_FALSE(fs::exists(deb));
}

}  // namespace

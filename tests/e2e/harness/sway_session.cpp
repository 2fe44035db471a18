// Native Wayland: a headless sway of the test's own, and the program in it on SDL's Wayland driver.
#include "sway_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace e2e {

SwaySession::SwaySession(int width, int height) : SwaySession(std::vector<Output>{{width, height}}) {}

SwaySession::SwaySession(const std::vector<Output>& outputs) {
    folder_ = own_folder("sway");
    const std::filesystem::path runtime = folder_ / "run";
    const std::filesystem::path program = folder_ / "program";
    std::filesystem::create_directories(runtime);
    std::filesystem::create_directories(program / "data");
    // The session's user may not reach the build tree: the program and its font go with it.
    const std::filesystem::path built = ANIMACOES_EXECUTABLE;
    std::filesystem::copy_file(built, program / "animacoes");
    std::filesystem::copy_file(built.parent_path() / "data" / "freesansbold.ttf",
                               program / "data" / "freesansbold.ttf");
    {
        std::ofstream config(folder_ / "config");
        config << "xwayland disable\n";
        int left = 0;
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            config << "output HEADLESS-" << i + 1 << " resolution " << outputs[i].width << "x" << outputs[i].height
                   << " scale " << outputs[i].scale << " position " << left << " 0\n";
            left += outputs[i].width / outputs[i].scale;
        }
    }
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                              std::filesystem::perms::others_exec);
    if (geteuid() == 0) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
            chown(entry.path().c_str(), 65534, 65534);
        }
        chown(folder_.c_str(), 65534, 65534);
    }
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    environment_ = {"HOME=" + folder_.string(), "XDG_RUNTIME_DIR=" + runtime.string(), "PATH=/usr/bin:/bin"};
    std::vector<std::string> compositor = environment_;
    compositor.insert(compositor.end(), {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman",
                                         "WLR_HEADLESS_OUTPUTS=" + std::to_string(outputs.size())});
    sway_pid_ = spawn(as_unprivileged_user({"sway", "-c", (folder_ / "config").string()}), compositor);
    // Ready once its Wayland socket and its IPC socket are there.
    const bool ready = eventually(
        [&] {
            std::string wayland, ipc;
            for (const auto& entry : std::filesystem::directory_iterator(runtime)) {
                const std::string name = entry.path().filename().string();
                if (name.starts_with("wayland-") && !name.ends_with(".lock")) {
                    wayland = name;
                } else if (name.starts_with("sway-ipc.")) {
                    ipc = entry.path().string();
                }
            }
            if (wayland.empty() || ipc.empty()) {
                return false;
            }
            environment_.push_back("WAYLAND_DISPLAY=" + wayland);
            environment_.push_back("SWAYSOCK=" + ipc);
            return true;
        },
        30s);
    if (!ready) {
        throw std::runtime_error("sway did not start (is the sway package installed?)");
    }
    // A client binds its keyboard only while the seat has one: a virtual keyboard made for each key
    // alone would come and go before the program had bound one for it. This one stays for the
    // session, from before the program starts; it would press its key only long after the test.
    keyboard_pid_ = spawn(as_unprivileged_user({"wtype", "-s", "1000000", "-k", "F24"}), environment_, -1, "/");
    if (!eventually(
            [&] {
                return run({"swaymsg", "-t", "get_inputs"}).find("\"type\": \"keyboard\"") != std::string::npos;
            },
            30s)) {
        throw std::runtime_error("sway never had wtype's keyboard (is the wtype package installed?)");
    }
}

SwaySession::~SwaySession() {
    if (program_pid_ > 0 && !status_) {
        kill(program_pid_, SIGKILL);
        waitpid(program_pid_, nullptr, 0);
    }
    stop_child(keyboard_pid_);
    stop_child(sway_pid_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void SwaySession::start_program() {
    const std::filesystem::path errors = folder_ / "program.err";
    const int error_fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> environment = environment_;
    environment.push_back("SDL_VIDEODRIVER=wayland");
    // At SDL_Quit SDL unloads the libraries it loaded for Wayland, and what they keep is then
    // reported from unknown modules.
    const std::vector<std::string> sanitizers = sanitizer_options_without_leak_checks();
    environment.insert(environment.end(), sanitizers.begin(), sanitizers.end());
    program_pid_ =
        spawn(as_unprivileged_user({(folder_ / "program" / "animacoes").string()}), environment, error_fd, "/");
    close(error_fd);
}

std::string SwaySession::run(std::vector<std::string> command) {
    const std::filesystem::path output = folder_ / "output";
    const int output_fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = spawn(as_unprivileged_user(std::move(command)), environment_, -1, "/", output_fd);
    close(output_fd);
    wait_status(pid, 30s);
    std::ifstream in(output, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void SwaySession::press(const char* key) { run({"wtype", "-k", key}); }

std::string SwaySession::tree() { return run({"swaymsg", "-t", "get_tree"}); }

bool SwaySession::wait_for_tree(const std::string& text) {
    return eventually([&] { return tree().find(text) != std::string::npos; }, 30s);
}

Image SwaySession::capture() { return image_of_ppm(run({"grim", "-t", "ppm", "-"})); }

void SwaySession::kill_compositor() {
    kill(-sway_pid_, SIGKILL);
    waitpid(sway_pid_, nullptr, 0);
    sway_pid_ = -1;
}

std::optional<int> SwaySession::wait_for_exit(std::chrono::milliseconds limit) {
    if (!status_) {
        const int status = wait_status(program_pid_, limit);
        if (status != -1) {
            status_ = status;
        }
    }
    return status_;
}

std::string SwaySession::error_output() const {
    std::ifstream in(folder_ / "program.err");
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace e2e

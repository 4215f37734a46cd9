// The display check: which of Qt's platforms could start, found without
// starting one.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "DisplayCheck.h"
#include "TempDir.h"

namespace {

// The variables the check reads, set for one case and restored afterwards.
class DisplayEnvironment {
public:
    explicit DisplayEnvironment(const std::map<std::string, std::string>& values) {
        for (const char* name : kNames) {
            if (const char* old = std::getenv(name)) saved_[name] = old;
            unsetenv(name);
        }
        for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
    }
    ~DisplayEnvironment() {
        for (const char* name : kNames) unsetenv(name);
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }
    DisplayEnvironment(const DisplayEnvironment&) = delete;
    DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

private:
    static constexpr const char* kNames[] = {"DISPLAY",
                                             "WAYLAND_DISPLAY",
                                             "WAYLAND_SOCKET",
                                             "QT_QPA_PLATFORM",
                                             "XDG_SESSION_TYPE",
                                             "XDG_CURRENT_DESKTOP",
                                             "XDG_SESSION_DESKTOP",
                                             "XDG_RUNTIME_DIR",
                                             "QT_QPA_PLATFORM_PLUGIN_PATH"};
    std::map<std::string, std::string> saved_;
};

// A Unix socket listening at `path` while the object lives: a compositor
// that accepts connections.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        listening_ =
            fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(fd_, 4) == 0;
    }
    ~ListeningSocket() {
        if (fd_ >= 0) close(fd_);
    }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    bool Listening() const { return listening_; }

private:
    int fd_;
    bool listening_ = false;
};

TEST(DisplayCheckTest, RefusesWhatQtCouldNotStartAndOnlyThat) {
    // Nothing listens on X display :97; in the runtime folder a compositor
    // listens on "wayland-1" and "wayland-2" is the socket of one that has
    // gone; the stand-in plugin makes "wayland" a platform that exists.
    ASSERT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X97"));
    const testsupport::TempDir runtime;
    const ListeningSocket compositor((runtime.Path() / "wayland-1").string());
    ASSERT_TRUE(compositor.Listening());
    { const ListeningSocket gone((runtime.Path() / "wayland-2").string()); }  // closed, its file stays
    const std::string run = runtime.Path().string();
    const std::string plugins = STAND_IN_PLATFORMS;
    struct Case {
        const char* why;
        std::map<std::string, std::string> environment;
        std::optional<std::string> problem;  // a part of the refusal; none = it could start
    };
    const Case cases[] = {
        {"the offscreen platform needs no display", {{"QT_QPA_PLATFORM", "offscreen"}}, std::nullopt},
        {"platform names are not case-sensitive", {{"QT_QPA_PLATFORM", "OffScreen"}}, std::nullopt},
        {"arguments after the name", {{"QT_QPA_PLATFORM", "offscreen:fontengine=freetype"}}, std::nullopt},
        {"a plugin that does not exist",
         {{"QT_QPA_PLATFORM", "nosuchplugin"}},
         "plataforma \"nosuchplugin\": o plugin de plataforma não existe em "},
        {"a later platform of the list starts", {{"QT_QPA_PLATFORM", "nosuchplugin;offscreen"}}, std::nullopt},
        {"a list naming nothing", {{"QT_QPA_PLATFORM", ";"}}, "QT_QPA_PLATFORM não nomeia plataforma alguma"},
        {"nothing set: X without DISPLAY", {}, "nenhuma tela disponível (plataforma \"xcb\": DISPLAY não definido)"},
        {"X with a DISPLAY nobody serves",
         {{"DISPLAY", ":97"}},
         "plataforma \"xcb\": o servidor X da tela \":97\" (DISPLAY) não aceitou a conexão"},
        {"X named, DISPLAY nobody serves", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97"}}, "\":97\""},
        {"Wayland with its compositor",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"QT_QPA_PLATFORM_PLUGIN_PATH", plugins},
          {"XDG_RUNTIME_DIR", run},
          {"WAYLAND_DISPLAY", "wayland-1"}},
         std::nullopt},
        {"Wayland with its compositor's socket by full path",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"QT_QPA_PLATFORM_PLUGIN_PATH", plugins},
          {"WAYLAND_DISPLAY", run + "/wayland-1"}},
         std::nullopt},
        {"Wayland with no compositor",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"QT_QPA_PLATFORM_PLUGIN_PATH", plugins},
          {"XDG_RUNTIME_DIR", run},
          {"WAYLAND_DISPLAY", "wayland-97"}},
         "o compositor \"wayland-97\" (WAYLAND_DISPLAY) não aceitou a conexão em " + run + "/wayland-97"},
        {"Wayland whose compositor left its socket behind",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"QT_QPA_PLATFORM_PLUGIN_PATH", plugins},
          {"XDG_RUNTIME_DIR", run},
          {"WAYLAND_DISPLAY", "wayland-2"}},
         "não aceitou a conexão em " + run + "/wayland-2: Conexão recusada"},
        {"Wayland's default socket name",
         {{"QT_QPA_PLATFORM", "wayland"}, {"QT_QPA_PLATFORM_PLUGIN_PATH", plugins}, {"XDG_RUNTIME_DIR", run}},
         "\"wayland-0\""},
        {"Wayland without a runtime folder",
         {{"QT_QPA_PLATFORM", "wayland"}, {"QT_QPA_PLATFORM_PLUGIN_PATH", plugins}, {"WAYLAND_DISPLAY", "wayland-1"}},
         "XDG_RUNTIME_DIR não definido"},
        {"a Wayland session tries Wayland, then X",
         {{"XDG_SESSION_TYPE", "wayland"},
          {"QT_QPA_PLATFORM_PLUGIN_PATH", plugins},
          {"XDG_RUNTIME_DIR", run},
          {"WAYLAND_DISPLAY", "wayland-97"}},
         "não aceitou a conexão em " + run +
             "/wayland-97: Arquivo ou pasta inexistente; plataforma \"xcb\": DISPLAY não "
             "definido"},
        {"a Wayland session whose compositor answers",
         {{"XDG_SESSION_TYPE", "wayland"},
          {"QT_QPA_PLATFORM_PLUGIN_PATH", plugins},
          {"XDG_RUNTIME_DIR", run},
          {"WAYLAND_DISPLAY", "wayland-1"}},
         std::nullopt},
        {"Qt ignores a Wayland session on GNOME",
         {{"XDG_SESSION_TYPE", "wayland"},
          {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"},
          {"QT_QPA_PLATFORM_PLUGIN_PATH", plugins},
          {"XDG_RUNTIME_DIR", run},
          {"WAYLAND_DISPLAY", "wayland-1"}},
         "nenhuma tela disponível (plataforma \"xcb\": DISPLAY não definido)"},
    };
    for (const auto& c : cases) {
        const DisplayEnvironment environment(c.environment);
        const auto problem = module::DisplayProblem();
        if (!c.problem) {
            EXPECT_FALSE(problem) << c.why << ": " << problem.value_or("");
        } else {
            ASSERT_TRUE(problem) << c.why;
            EXPECT_NE(problem->find(*c.problem), std::string::npos) << c.why << ": " << *problem;
        }
    }
}

}  // namespace

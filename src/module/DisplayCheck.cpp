#include "DisplayCheck.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SystemErrorText.h"
#include "TextUtil.h"

namespace module {

namespace {

// What a platform plugin declares itself as, in its metadata.
constexpr const char* kPlatformInterface = "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3";
// The platform Qt's Linux build starts when nothing names another.
constexpr const char* kDefaultPlatform = "xcb";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The platform names Qt tries, in its order, each without its ":arguments".
std::vector<std::string> PlatformsToTry() {
    std::string names = Environment("QT_QPA_PLATFORM");
    if (names.empty()) {
        names = kDefaultPlatform;
        const std::string session = Environment("XDG_SESSION_TYPE");
        const bool gnome = Contains(data::LowerAscii(Environment("XDG_CURRENT_DESKTOP")), "gnome") ||
                           Contains(data::LowerAscii(Environment("XDG_SESSION_DESKTOP")), "gnome");
        if (session == "x11" && !Contains(names, "xcb"))
            names = "xcb";
        else if (session == "wayland" && !Contains(names, "wayland") && !gnome)
            names = "wayland";
        if (!Contains(names, kDefaultPlatform)) names += std::string(";") + kDefaultPlatform;
    }
    std::vector<std::string> platforms;
    std::size_t start = 0;
    while (start <= names.size()) {
        const std::size_t end = std::min(names.find(';', start), names.size());
        const std::string entry = names.substr(start, end - start);
        if (!entry.empty()) platforms.push_back(data::LowerAscii(entry.substr(0, entry.find(':'))));
        start = end + 1;
    }
    return platforms;
}

// The folders Qt looks for platform plugins in: "platforms" under each of
// its plugin paths (its own, QT_PLUGIN_PATH's, the program's folder) and
// QT_QPA_PLATFORM_PLUGIN_PATH itself.
QStringList PlatformPluginFolders() {
    QStringList roots{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    const QString extra = qEnvironmentVariable("QT_PLUGIN_PATH");
    if (!extra.isEmpty()) roots += extra.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    roots += QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    QStringList folders;
    for (const QString& root : roots) folders += QDir(root).filePath(QStringLiteral("platforms"));
    const QString direct = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!direct.isEmpty()) folders += direct;
    folders.removeDuplicates();
    return folders;
}

// Whether a platform plugin with the key `platform` exists, read from the
// plugins' metadata without loading them.
bool PlatformPluginExists(const std::string& platform, const QStringList& folders) {
    const QString key = QString::fromStdString(platform);
    for (const QString& folder : folders) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
        for (const QFileInfo& file : files) {
            const QJsonObject metaData = QPluginLoader(file.absoluteFilePath()).metaData();
            if (metaData.value(QStringLiteral("IID")).toString() != QLatin1String(kPlatformInterface)) continue;
            const QJsonArray keys =
                metaData.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
            for (const auto& candidate : keys)
                if (candidate.toString().compare(key, Qt::CaseInsensitive) == 0) return true;
        }
    }
    return false;
}

// Connects to the X server of DISPLAY as Qt's xcb platform does, with the
// libxcb Qt's plugin uses, loaded only for the check.
std::optional<std::string> X11Problem() {
    const std::string display = Environment("DISPLAY");
    if (display.empty()) return "DISPLAY não definido";
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) return "não foi possível carregar libxcb.so.1 para conectar à tela \"" + display + "\": " + dlerror();
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    std::optional<std::string> problem;
    if (!connect || !hasError || !disconnect) {
        problem = "libxcb.so.1 sem as funções de conexão (xcb_connect)";
    } else {
        void* connection = connect(nullptr, nullptr);
        if (hasError(connection) != 0)
            problem = "o servidor X da tela \"" + display + "\" (DISPLAY) não aceitou a conexão";
        disconnect(connection);
    }
    dlclose(xcb);
    return problem;
}

// Connects to the compositor's socket as libwayland-client does: the
// socket WAYLAND_DISPLAY names ("wayland-0" when unset), in XDG_RUNTIME_DIR
// unless it is a full path. A socket handed over in WAYLAND_SOCKET is left
// alone: it is the platform's to take.
std::optional<std::string> WaylandProblem() {
    if (!Environment("WAYLAND_SOCKET").empty()) return std::nullopt;
    std::string name = Environment("WAYLAND_DISPLAY");
    if (name.empty()) name = "wayland-0";
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return "XDG_RUNTIME_DIR não definido: o soquete do compositor \"" + name +
                   "\" (WAYLAND_DISPLAY) não tem onde estar";
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) return "o caminho do soquete do compositor é longo demais: " + path;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::string("não foi possível criar um soquete: ") + data::SystemErrorText(errno);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    const int error = errno;
    close(fd);
    if (connected) return std::nullopt;
    return "o compositor \"" + name + "\" (WAYLAND_DISPLAY) não aceitou a conexão em " + path + ": " +
           data::SystemErrorText(error);
}

}  // namespace

std::optional<std::string> DisplayProblem() {
    const QStringList folders = PlatformPluginFolders();
    std::string reasons;
    for (const std::string& platform : PlatformsToTry()) {
        std::optional<std::string> problem;
        if (!PlatformPluginExists(platform, folders))
            problem = "o plugin de plataforma não existe em " + folders.join(QStringLiteral(", ")).toStdString();
        else if (platform == "xcb")
            problem = X11Problem();
        else if (platform.starts_with("wayland"))
            problem = WaylandProblem();
        if (!problem) return std::nullopt;
        reasons += (reasons.empty() ? "" : "; ") + ("plataforma \"" + platform + "\": " + *problem);
    }
    if (reasons.empty()) reasons = "QT_QPA_PLATFORM não nomeia plataforma alguma";
    return "nenhuma tela disponível (" + reasons + ")";
}

}  // namespace module

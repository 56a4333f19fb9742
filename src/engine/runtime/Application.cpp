#include "engine/runtime/Application.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Settings.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/WebPage.h"
#endif

extern char** environ;

namespace ZEngine {

namespace {
std::vector<pid_t>& BrowserProcesses() {
    static std::vector<pid_t> pids;
    return pids;
}

bool IsWebAddress(const std::string& address) {
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) return false;
    for (char c : address)
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return false;  // no spaces or controls
    return true;
}

#ifndef __EMSCRIPTEN__
std::vector<std::string> SplitCommand(const std::string& command) {
    std::vector<std::string> words;
    std::istringstream in(command);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}
#endif
}  // namespace

std::string Application::ShortDate(const std::tm& date) {
#ifdef __EMSCRIPTEN__
    // The page's C library knows no locales: the browser formats it in the player's language.
    return WebPage::ShortDate(date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
#else
    // The player's locale is loaded once: loading it takes longer than building the rest of the
    // scene that asks for it, and a replay check builds a scene per run.
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            // LANG or LC_* names a locale this system lacks: the classic format still reads well.
            return std::locale::classic();
        }
    }();
    std::ostringstream out;
    out.imbue(locale);
    out << std::put_time(&date, "%x");
    return out.str();
#endif
}

bool Application::OpenURL(const std::string& address) {
    if (!IsWebAddress(address)) {
        Log::Warning("refused to open an address that is not a plain http(s) address");
        return false;
    }
    if (Headless_) {
        std::printf("open-url %s\n", address.c_str());
        std::fflush(stdout);
        if (!Settings::BrowserConfigured()) return true;
    }
#ifdef __EMSCRIPTEN__
    // In a browser the game's own page stays; the address opens beside it.
    if (!WebPage::OpenInNewTab(address)) {
        Log::Warning("the browser refused to open a new tab");
        return false;
    }
    return true;
#else
    std::vector<std::string> words = SplitCommand(Settings::Browser());
    if (words.empty()) {
        Log::Warning("no browser command is configured");
        return false;
    }
    words.push_back(address);
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ReapBrowsers();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warning(std::string("could not start the browser: ") + std::strerror(rc));
        return false;
    }
    BrowserProcesses().push_back(pid);
    return true;
#endif
}

void Application::KeepScreenOn([[maybe_unused]] bool on) {
#ifdef __EMSCRIPTEN__
    WebPage::KeepScreenOn(on);
#endif
}

void Application::Announce(const std::string& text) {
    LastAnnouncement_ = text;
#ifdef __EMSCRIPTEN__
    WebPage::Announce(text);
#endif
}

void Application::Vibrate([[maybe_unused]] int milliseconds) {
#ifdef __EMSCRIPTEN__
    WebPage::Vibrate(milliseconds);
#endif
}

void Application::OfferInstallation() {
#ifdef __EMSCRIPTEN__
    WebPage::OfferInstallation();
#endif
}

void Application::ReapBrowsers() {
    // Only our own browser processes: other children belong to whoever started them.
    std::erase_if(BrowserProcesses(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

namespace {
// "dir/" names dir: its last level is the game's own, and gets the game's own mode.
std::string WithoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Creates every missing level of dir; the game's own directory gets 0700.
std::string MadeDirectory(const std::string& dir, const char* what) {
    for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos != dir.size() && dir[pos] != '/') continue;
        const std::string part = dir.substr(0, pos);
        const mode_t mode = pos == dir.size() ? 0700 : 0755;
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            throw std::runtime_error(std::string("cannot create the ") + what + " " + dir + ": " +
                                     std::strerror(errno));
    }
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw std::runtime_error(std::string("the ") + what + " " + dir + " is not a directory");
    return dir;
}
}  // namespace

std::string Application::DataDirectoryPath() { return WithoutTrailingSlash(Settings::DataDirectory()); }

std::string Application::ConfigDirectoryPath() { return WithoutTrailingSlash(Settings::ConfigDirectory()); }

std::string Application::PersistentDataPath() { return MadeDirectory(DataDirectoryPath(), "data directory"); }

std::string Application::ConfigPath() { return MadeDirectory(ConfigDirectoryPath(), "config directory"); }

void Application::NotifyPause(bool paused) {
    if (Scene* scene = Scene::Current()) scene->BroadcastApplicationPause(paused);
}

void Application::NotifyLeave() {
    if (Scene* scene = Scene::Current()) scene->BroadcastApplicationLeave();
}

}  // namespace ZEngine

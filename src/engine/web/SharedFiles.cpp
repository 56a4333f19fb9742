// The browser's SharedFiles: the stored files' library (engine/web/stored-files.js) takes the
// lock the tabs share, fetches the stored copy of the file, calls back here to run the update and
// stores the result. Files are known to it by their number in this list, which only grows.
#include "engine/core/SharedFiles.h"

#include <emscripten.h>

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"

extern "C" {
void zandoro_shared_update(int number, const char* path);
void zandoro_shared_watch(int number, const char* path);
}

namespace ZEngine {

namespace {

struct SharedFile {
    std::string path;
    SharedFiles::Update pending;  // the update waiting for its turn, if any
    SharedFiles::Update refresh;
};

std::vector<SharedFile>& Files() {
    static std::vector<SharedFile> files;
    return files;
}

SharedFile& Find(const std::string& path, int& number) {
    std::vector<SharedFile>& files = Files();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].path != path) continue;
        number = static_cast<int>(i);
        return files[i];
    }
    number = static_cast<int>(files.size());
    files.push_back({path, nullptr, nullptr});
    return files.back();
}

void RunLogged(const std::string& path, const SharedFiles::Update& update) {
    try {
        update();
    } catch (const std::exception& error) {
        Log::Warning("the update of " + path + " failed: " + error.what());
    }
}

}  // namespace

void SharedFiles::Run(const std::string& path, Update update) {
    int number = 0;
    Find(path, number).pending = std::move(update);
    zandoro_shared_update(number, path.c_str());
}

void SharedFiles::Watch(const std::string& path, Update refresh) {
    int number = 0;
    Find(path, number).refresh = std::move(refresh);
    zandoro_shared_watch(number, path.c_str());
}

}  // namespace ZEngine

// The library's entries: its turn has come for file `number` (the stored copy is in place), or the
// stored copy changed under this tab.
extern "C" EMSCRIPTEN_KEEPALIVE void zandoro_shared_run(int number) {
    std::vector<ZEngine::SharedFile>& files = ZEngine::Files();
    if (number < 0 || static_cast<std::size_t>(number) >= files.size() || !files[number].pending) return;
    const ZEngine::SharedFiles::Update update = std::move(files[number].pending);
    files[number].pending = nullptr;
    ZEngine::RunLogged(files[number].path, update);
}

extern "C" EMSCRIPTEN_KEEPALIVE void zandoro_shared_changed(int number) {
    std::vector<ZEngine::SharedFile>& files = ZEngine::Files();
    if (number < 0 || static_cast<std::size_t>(number) >= files.size() || !files[number].refresh) return;
    const ZEngine::SharedFiles::Update refresh = files[number].refresh;  // a copy: it may replace itself
    ZEngine::RunLogged(files[number].path, refresh);
}

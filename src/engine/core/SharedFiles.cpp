// The desktop's SharedFiles: games are processes that lock the file themselves.
#include "engine/core/SharedFiles.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace ZEngine {

void SharedFiles::Run(const std::string& path, Update update) {
    try {
        update();
    } catch (const std::exception& error) {
        Log::Warning("the update of " + path + " failed: " + error.what());
    }
}

void SharedFiles::Watch(const std::string& /*path*/, Update /*refresh*/) {}

}  // namespace ZEngine

// The desktop's StoredFiles: the file system keeps the files, nothing more to do.
#include "engine/core/StoredFiles.h"

namespace ZEngine {

void StoredFiles::Written(const std::string& /*path*/) {}

void StoredFiles::Removed(const std::string& /*path*/) {}

}  // namespace ZEngine

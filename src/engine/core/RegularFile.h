// RegularFile: the one way the program reads a whole file it was pointed at (a script, a
// certificate bundle, an object file). Only a regular file is read: it is opened without
// blocking, so a pipe or a device in its place is refused instead of hanging the game or
// streaming without end, and a file over the caller's size limit is refused unread.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace ZEngine {

class RegularFile {
  public:
    // Why a file could not be read; the message names the file.
    class Error : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // The whole of the regular file at path; empty when nothing exists there. Throws Error for
    // anything else that is not a regular file of at most maxBytes bytes, or when reading fails.
    static std::optional<std::string> Read(const std::string& path, std::size_t maxBytes);
};

}  // namespace ZEngine

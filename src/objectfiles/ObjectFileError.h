// The error of the object files: a file that cannot be written or read, or contents that do not
// hold the requested record (not gzip, damaged, not well-formed XML, wrong root, bad value).
#pragma once

#include <stdexcept>

namespace Orvane {

class ObjectFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Orvane

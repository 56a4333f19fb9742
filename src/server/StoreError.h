// StoreError: a store could not do what was asked (it could not open, migrate or answer).
#pragma once

#include <stdexcept>

class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The parameter set of one signed request: names to values, both strings, names unique and kept in
// ascending order (plain byte comparison), which is the order the signature and the header want.
// Adding a name twice is an error, so a set serves one header only: the header builder adds the
// signature to it. Secrets travel in here under their own names and are filtered out on signing.
#pragma once

#include <map>
#include <string>

namespace Orvane::Twitter {

class OAuthParameters {
  public:
    using Map = std::map<std::string, std::string>;

    // Adds name = value; throws std::runtime_error (naming the parameter, never its value) when
    // the name is already present.
    void Add(const std::string& name, std::string value);
    // Whether a parameter of this name is present.
    bool Has(const std::string& name) const { return Entries_.count(name) != 0; }
    // The value of name, or nullptr when absent.
    const std::string* Find(const std::string& name) const;
    // Every entry in ascending order of the names.
    const Map& Entries() const { return Entries_; }
    std::size_t Size() const { return Entries_.size(); }

  private:
    Map Entries_;
};

}  // namespace Orvane::Twitter

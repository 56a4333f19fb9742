/*
 * Keeps one request's parameters in a sorted map that refuses to overwrite.
 */
#include "twitter/OAuthParameters.h"

#include <stdexcept>

namespace Orvane::Twitter {

void OAuthParameters::Add(const std::string& name, std::string value) {
    const auto [it, added] = Entries_.emplace(name, std::move(value));
    (void)it;
    // emplace leaves the first value in place, so the set is unchanged after the throw.
    if (!added) throw std::runtime_error("OAuth parameter added twice: " + name);
}

const std::string* OAuthParameters::Find(const std::string& name) const {
    const auto it = Entries_.find(name);
    return it == Entries_.end() ? nullptr : &it->second;
}

}  // namespace Orvane::Twitter

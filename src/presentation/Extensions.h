// Extensions: small list and UI helpers of the shared library. Shuffle draws from the library's
// own generator (seeded from the clock when first used; Seed makes it repeatable), not from the
// engine's shared one, so a shuffle never shifts the game's other random draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>

namespace ZEngine {
class ControlGroup;
}

namespace Orvane::Extensions {

// The generator behind Shuffle, created and clock-seeded on first use.
std::mt19937& Generator();

// Reseeds the generator behind Shuffle (repeatable runs and tests).
inline void Seed(std::uint64_t seed) { Generator().seed(static_cast<std::mt19937::result_type>(seed)); }

// Exchanges two items. Does nothing for a missing list, a negative index, an index not below
// the count, or two equal indexes.
template <class List>
void Swap(List* list, int index1, int index2) {
    if (list == nullptr || index1 < 0 || index2 < 0 || index1 == index2) return;
    const auto count = static_cast<std::size_t>(list->size());
    if (static_cast<std::size_t>(index1) >= count || static_cast<std::size_t>(index2) >= count) return;
    using std::swap;
    swap((*list)[static_cast<std::size_t>(index1)], (*list)[static_cast<std::size_t>(index2)]);
}

// Shuffles any indexable list in place (Fisher-Yates from the end). Lists of 0 or 1 items
// are left as they are and draw no numbers.
template <class List>
void Shuffle(List& list) {
    const int count = static_cast<int>(list.size());
    for (int i = count - 1; i >= 1; --i) {
        const int j = std::uniform_int_distribution<int>(0, i)(Generator());
        if (j != i) Swap(&list, i, j);
    }
}

// Enables a group of controls, or greys it out: interactable flag and opacity 1.0 or 0.5.
void SetEnabled(ZEngine::ControlGroup& group, bool isEnabled);

}  // namespace Orvane::Extensions

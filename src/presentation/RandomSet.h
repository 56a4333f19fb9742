// RandomSet: deals its items in shuffled cycles, each item once per cycle, and never begins a
// cycle with the item that ended the one before (so no item comes twice in a row when there are
// at least two distinct items). Equality is the item type's own.
#pragma once

#include <optional>
#include <vector>

#include "presentation/Extensions.h"

template <class T>
class RandomSet {
  public:
    // The items; filled by the scene and fixed afterwards.
    std::vector<T> Items;

    // The next item of the current cycle; the empty value T{} when there are no items.
    T Next() {
        if (Items.empty()) return T{};
        if (Index == 0) {
            Orvane::Extensions::Shuffle(Items);
            if (Items.size() >= 2 && LastItem && Items.front() == *LastItem)
                Orvane::Extensions::Swap(&Items, 0, static_cast<int>(Items.size()) - 1);
        }
        T item = Items[static_cast<std::size_t>(Index)];
        ++Index;
        if (static_cast<std::size_t>(Index) >= Items.size()) {
            Index = 0;
            LastItem = item;
        }
        return item;
    }

  private:
    int Index = 0;              // position in the current cycle; 0 begins a new cycle
    std::optional<T> LastItem;  // the item that ended the previous cycle
};

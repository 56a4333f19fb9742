/*
 * Names each slot's pool, and walks the slots to scale the ingredient pools' spawn times or to
 * find the first slot left unfilled.
 */
#include "game/RunPools.h"

#include "world/SpawnPool.h"

const char* RunPools::Name(PoolSlot slot) {
    switch (slot) {
        case PoolSlot::Lettuces:
            return "Lettuces";
        case PoolSlot::Tomatoes:
            return "Tomatoes";
        case PoolSlot::Peppers:
            return "Peppers";
        case PoolSlot::HotSauces:
            return "HotSauces";
        case PoolSlot::Cheeses:
            return "Cheeses";
        case PoolSlot::Tacos:
            return "Tacos";
        case PoolSlot::TacoTimeTacos:
            return "TacoTimeTacos";
        case PoolSlot::Walls:
            return "Walls";
        case PoolSlot::WallTacos:
            return "WallTacos";
        case PoolSlot::ScoreTexts:
            return "ScoreTexts";
    }
    return "?";
}

void RunPools::SetIngredientFactor(float factor) const {
    // The index operator dereferences the slot unchecked, so all five ingredient slots must be
    // filled before this runs.
    for (PoolSlot slot : Ingredients) (*this)[slot].SpawnTimeFactor = factor;
}

const char* RunPools::FirstEmptySlot() const {
    // Goes in enum order: with Lettuces set and Tomatoes empty, it stops at i = 1 and returns
    // "Tomatoes".
    for (std::size_t i = 0; i < SlotCount; ++i)
        if (!Pools_[i]) return Name(static_cast<PoolSlot>(i));
    return nullptr;
}

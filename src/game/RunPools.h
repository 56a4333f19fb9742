// RunPools: the scene's spawn pools, one slot each. The scene's pool table names the slot of
// each row it builds, so the pools are listed once; the five ingredient pools are the ones Taco
// Time stops and starts together.
#pragma once

#include <array>
#include <cstddef>

class SpawnPool;

enum class PoolSlot {
    Lettuces,
    Tomatoes,
    Peppers,
    HotSauces,
    Cheeses,
    Tacos,
    TacoTimeTacos,
    Walls,
    WallTacos,
    ScoreTexts
};

class RunPools {
  public:
    static constexpr std::size_t SlotCount = static_cast<std::size_t>(PoolSlot::ScoreTexts) + 1;
    // The items that are plain points: Taco Time holds them back and lets them go again.
    static constexpr std::array<PoolSlot, 5> Ingredients{
        PoolSlot::Lettuces, PoolSlot::Tomatoes, PoolSlot::Peppers, PoolSlot::HotSauces, PoolSlot::Cheeses};

    // The slot's name, which is also its pool's object name ("Lettuces").
    static const char* Name(PoolSlot slot);

    // Fills the slot; a second call replaces the pool.
    void Set(PoolSlot slot, SpawnPool& pool) { Pools_[Index(slot)] = &pool; }
    // The slot's pool; the scene fills every slot before its first frame.
    SpawnPool& operator[](PoolSlot slot) const { return *Pools_[Index(slot)]; }
    // The slot's pool, or nullptr while the slot is empty.
    SpawnPool* Find(PoolSlot slot) const { return Pools_[Index(slot)]; }
    // Sets the spawn time factor of every ingredient pool.
    void SetIngredientFactor(float factor) const;
    // The name of the first empty slot, or nullptr when every slot holds a pool.
    const char* FirstEmptySlot() const;

  private:
    static constexpr std::size_t Index(PoolSlot slot) { return static_cast<std::size_t>(slot); }

    std::array<SpawnPool*, SlotCount> Pools_{};
};

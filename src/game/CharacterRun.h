// CharacterRun: the run as the character sees it, and what the character hands back to it. The
// controller is this run; the character knows nothing else of it. Calls come from the
// character's own frame, physics step and contacts.
#pragma once

struct RunDef;
class SpawnPool;

class CharacterRun {
  public:
    virtual bool InGame() const = 0;
    virtual bool IsPaused() const = 0;
    // In progress and not paused: only then does a jump count.
    virtual bool IsUpdating() const = 0;
    // The run's tuning: jump force, ceiling, gravity, the bonus taco's reach, the walls' points.
    virtual const RunDef& Tuning() const = 0;

    // Replaying: whether the tape taps the run in this frame (asked once a frame, while it updates).
    virtual bool TapedJumpNow() = 0;
    // A live jump reached the run: told to the tape; false while a replay plays.
    virtual bool LiveJumpReachesRun() = 0;
    // A jump was taken: a jump sound, unless a fanfare (Taco Time, the start) is playing.
    virtual void JumpSounded() = 0;

    virtual int Score() const = 0;
    virtual void SetScore(int value) = 0;
    // A bonus or plain taco was caught: Taco Time begins (a second one changes nothing).
    virtual void StartTacoTime() = 0;
    // A wall was cleared (jumped or blown up).
    virtual void CountWallCleared() = 0;
    // The pool of the score pop-ups.
    virtual SpawnPool& ScorePopUps() = 0;
    // The character died: the run ends.
    virtual void CharacterDied() = 0;

  protected:
    ~CharacterRun() = default;
};

/*
 * Drives the running character through a live game scene and checks jumps, walls, collected items,
 * Taco Time, sounds and death. A test spawns an object from a pool, either held still on the
 * character or left to scroll into it, then runs frames until the expected state shows and reads
 * score, colliders and animator triggers. Some tests call the character's contact handlers
 * directly, which leaves physics out of the question. Triggers pile up until cleared, so a test
 * clears them just before the action it measures. The last two tests build their own scenes,
 * because one needs the time before a run and the other a new run for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "WorldTestSupport.h"

using namespace ZEngine;

using gametest::GameTestScene;
using worldtest::ClearTriggers;
using worldtest::SetTriggers;

namespace {

// No pool spawns by itself, and the Taco Time tacos come only once: the tests place every item.
gametest::Tuning QuietTuning() {
    gametest::Tuning t = worldtest::QuietTuning();
    t.tacoTimeTacos = {3, 1e6f, 1e6f, 0.0f};
    return t;
}

// The pointers reach into the scene held by s and own nothing, so they are good only while the
// fixture lives. SetUp fills them once the run has started.
struct CharacterTest : ::testing::Test {
    GameTestScene s{QuietTuning()};
    GameControl* control = nullptr;
    Character* c = nullptr;
    RigidBody* body = nullptr;
    Animator* anim = nullptr;

    // The short run after the start lets the character come to rest, so each test begins on the
    // ground and not in a jump.
    void SetUp() override {
        s.StartRun();
        s.RunFor(0.3);  // settled on the ground
        control = &s.Control();
        c = &s.GetCharacter();
        body = c->Body;
        anim = &worldtest::KeepTriggers(s.GetScene(), *c);
        worldtest::UnboundPopUps(s.Pool("ScoreTexts"));  // where a pop-up starts is measured
    }

    Vec2 At() const { return c->Object().Position(); }
    // What one step of gravity takes off the vertical speed.
    float GravityPerStep() const { return 9.81f * body->GravityScale() * Time::FixedStep; }
    // The jump speed after its one step: the force over the step, less the step's gravity.
    float JumpSpeed() const {
        // Force times step over mass is the speed gained in one physics step. Mass and gravity
        // scale are read from the live body, so the expected value follows the tuning.
        return control->Def.GravityFactor * control->Def.UpForce * Time::FixedStep / body->Mass() -
               GravityPerStep();
    }
    float Vy() const { return body->Velocity().y; }

    // Frames until the physics has stepped at least once.
    void UntilStepped() {
        // Waits by game time, not by a count of frames, because a single frame may fall between
        // two steps. With frames of 1/60 s and steps of 0.02 s, one frame gives 0.0167 s, too
        // little, so the loop runs a second one.
        const double start = Time::GameTime();
        while (Time::GameTime() - start < Time::FixedStep) s.Frame();
    }
    // A tap, read in the next frame and used by the physics step after it.
    void TapAndStep() {
        // The order matters: the frame takes the tap in, and only a step after it turns the tap
        // into speed. The wait may span two steps, so a speed read afterwards can already have
        // lost one more step of gravity.
        GameTestScene::Tap();
        s.Frame();
        UntilStepped();
    }
    bool Land(double seconds = 3.0) {
        return s.RunUntil([&] { return !c->IsJumping(); }, seconds);
    }

    // Takes the next object of a pool and holds it still at a point: no scrolling, no gravity.
    template <class T>
    T& Place(const char* pool, Vec2 at) {
        // Casting to a reference throws std::bad_cast if the pool holds another type, so a wrong
        // pool name fails loudly. The item belongs to the pool, and the caller only borrows it.
        T& item = dynamic_cast<T&>(s.Pool(pool).OnSpawn());
        if (ScrollingObject* scroller = item.Scroller()) scroller->SetAtRest(true);
        auto* b = item.Object().template GetComponent<RigidBody>();
        // Only a dynamic body is thrown in by a force. Its speed is cleared after that force has
        // acted; cleared earlier, the force would set the item moving again.
        if (b->Type() == RigidBody::BodyType::Dynamic) {
            UntilStepped();  // the throw-in force is spent
            b->SetGravityScale(0.0f);
            b->SetVelocity({0.0f, 0.0f});
            b->SetAngularVelocity(0.0f);
        }
        // The position is set last, since the steps run above would have moved the item away from
        // it.
        item.Object().SetPosition(at);
        return item;
    }

    // The pool's current target is the slot to be used next, so the latest pop-up is one slot
    // before it. Adding PoolSize keeps the index from going negative: with 5 slots and target 0,
    // (0 + 5 - 1) % 5 gives 4. Another pop-up moves the answer on, so read it straight after the
    // score.
    SpawnObject& LastScoreText() {
        SpawnPool& texts = s.Pool("ScoreTexts");
        const int last = (texts.CurrentTarget() + texts.PoolSize - 1) % texts.PoolSize;
        return *texts.Spawns()[static_cast<std::size_t>(last)];
    }
    std::string LastScoreLabel() { return LastScoreText().Object().GetComponent<Label>()->Text(); }
};

// The wall's trailing trigger, the one a jump over it passes through (high above the ground).
PolygonCollider& TrailingOf(Wall& wall) {
    // Picks the trigger by the sign of its offset: right of the wall's centre is the side that
    // passes the character last, as walls come in from the right. A trigger in front has a
    // negative offset and is skipped.
    for (const auto& component : wall.Object().Components())
        if (auto* p = dynamic_cast<PolygonCollider*>(component.get());
            p && p->IsTrigger() && p->Offset().x > 0.0f)
            return *p;
    throw std::logic_error("a wall without a trailing trigger");
}

// The wall's solid part, the one a contact kills on.
PolygonCollider& SolidOf(Wall& wall) {
    // Looks only at whether the shape is a trigger, not whether it is enabled, so it still finds
    // the solid part after a kill has switched it off.
    for (const auto& component : wall.Object().Components())
        if (auto* p = dynamic_cast<PolygonCollider*>(component.get()); p && !p->IsTrigger()) return *p;
    throw std::logic_error("a wall without a solid part");
}

}  // namespace

TEST_F(CharacterTest, ATapOnTheGroundJumpsWithTheJumpShapeAndLandsOnTheRunShape) {
    ASSERT_FALSE(c->IsJumping());
    ClearTriggers(*anim);
    TapAndStep();
    EXPECT_TRUE(c->IsJumping());
    // The allowance of one step's gravity covers the case where two steps have run since the tap,
    // the second of which only slows the climb.
    EXPECT_NEAR(Vy(), JumpSpeed(), GravityPerStep() + 1e-4f);
    EXPECT_EQ(body->Velocity().x, 0.0f);
    EXPECT_EQ(c->Collider(), c->ColliderJump);
    EXPECT_TRUE(c->ColliderJump->Enabled());
    EXPECT_FALSE(c->ColliderRun->Enabled());
    EXPECT_FALSE(c->ColliderDie->Enabled());
    EXPECT_TRUE(anim->GetBool("IsJumping"));
    EXPECT_EQ(SetTriggers(*anim), "Jump");

    ClearTriggers(*anim);
    ASSERT_TRUE(Land());
    EXPECT_LE(At().y, c->MinYPosition);
    EXPECT_EQ(c->Collider(), c->ColliderRun);
    EXPECT_TRUE(c->ColliderRun->Enabled());
    EXPECT_FALSE(c->ColliderJump->Enabled());
    EXPECT_FALSE(anim->GetBool("IsJumping"));
    EXPECT_EQ(SetTriggers(*anim), "Run");
    EXPECT_FALSE(c->IsDead()) << "the ground never kills";
    EXPECT_TRUE(control->InGame());
}

// The second tap comes with a speed between 0 and 3 left over. If the jump were added to it, the
// result would be too high by what was left.
TEST_F(CharacterTest, ATapWhileRisingRestartsTheClimbFromZero) {
    TapAndStep();
    ASSERT_TRUE(s.RunUntil([&] { return Vy() < 3.0f; }));
    ASSERT_GT(Vy(), 0.0f);
    TapAndStep();
    EXPECT_NEAR(Vy(), JumpSpeed(), GravityPerStep() + 1e-4f) << "not added on top of what was left";
}

// A tap that worked would turn the speed positive. A speed still lower than before shows that
// gravity alone has been acting.
TEST_F(CharacterTest, ATapWhileFallingDoesNothing) {
    TapAndStep();
    ASSERT_TRUE(s.RunUntil([&] { return Vy() < -1.0f; }));
    const float falling = Vy();
    TapAndStep();
    s.Frame();
    EXPECT_LT(Vy(), falling);
    EXPECT_TRUE(Land());
}

TEST_F(CharacterTest, TapsAtAnyRateClimbNoHigherThanTheCeiling) {
    // Frames are 60 a second and physics steps 50: a tap every frame reaches every step.
    const struct {
        const char* name;
        int framesBetweenTaps;
    } cases[] = {{"every frame", 1}, {"every other frame", 2}, {"six a second", 10}};
    for (const auto& C_ : cases) {
        SCOPED_TRACE(C_.name);
        // The cases share one scene, so each must begin on the ground, or the height left from the
        // case before would count as its own.
        ASSERT_TRUE(Land());
        float highest = At().y;
        bool reached = false;
        for (int frame = 0; frame < 60 * 6; ++frame) {
            // Six seconds of taps at a fixed spacing: with 10 frames between taps, they fall on
            // frames 0, 10, 20 and so on.
            if (frame % C_.framesBetweenTaps == 0) GameTestScene::Tap();
            s.Frame();
            highest = std::max(highest, At().y);
            reached = reached || At().y >= RunDef{}.MaxYPosition;
        }
        EXPECT_TRUE(reached);
        // A step begun just under the ceiling still carries the character past it by up to the
        // jump speed times one step. The limit allows two such steps, so it catches a climb that
        // goes on but not this overshoot.
        EXPECT_LT(highest, RunDef{}.MaxYPosition + 2.0f * JumpSpeed() * Time::FixedStep)
            << "the velocity is cleared once the ceiling is reached";
        EXPECT_TRUE(control->InGame()) << "the ceiling is no death";
        EXPECT_TRUE(Land(6.0)) << "gravity brings it back down once the taps stop";
    }
}

TEST_F(CharacterTest, AZeroVerticalSpeedInTheAirIsNoLanding) {
    TapAndStep();
    ASSERT_TRUE(s.RunUntil([&] { return At().y > c->MinYPosition + 0.5f; }));
    // Without gravity and speed the character hangs at least half a unit above its resting height.
    // A landing judged by zero vertical speed alone would end the jump here.
    body->SetGravityScale(0.0f);
    body->SetVelocity({0.0f, 0.0f});
    s.RunFor(0.3);
    EXPECT_EQ(Vy(), 0.0f);
    EXPECT_TRUE(c->IsJumping());
    // The scale is put back so that the character can fall; otherwise the landing below would
    // never come.
    body->SetGravityScale(control->Def.GravityFactor);
    EXPECT_TRUE(Land());
}

TEST_F(CharacterTest, AWallKillsOutsideTacoTimeAndLosesItsSolidShape) {
    ClearTriggers(*anim);
    Wall& wall = dynamic_cast<Wall&>(s.Pool("Walls").OnSpawn());
    // The wall is not placed at rest but left to scroll, starting 2 units ahead, so the kill comes
    // from a real collision.
    wall.Object().SetPosition({At().x + 2.0f, -1.0f});
    ASSERT_TRUE(s.RunUntil([&] { return c->IsDead(); }, 1.0));
    PolygonCollider* solid = nullptr;
    for (const auto& component : wall.Object().Components())
        if (auto* p = dynamic_cast<PolygonCollider*>(component.get()); p && !p->IsTrigger()) solid = p;
    ASSERT_NE(solid, nullptr);
    EXPECT_FALSE(solid->Enabled()) << "the wall that killed is switched off";
    EXPECT_FALSE(control->InGame()) << "the controller was told";
    EXPECT_TRUE(control->Sounds.DieSounds.Source->IsPlaying());
    EXPECT_EQ(c->Collider(), c->ColliderDie);
    EXPECT_TRUE(c->ColliderDie->Enabled());
    EXPECT_FALSE(c->ColliderRun->Enabled());
    EXPECT_FALSE(c->ColliderJump->Enabled());
    EXPECT_TRUE(anim->IsTriggerSet("Die"));
    EXPECT_EQ(control->Score(), 0) << "the trailing trigger never reached it";

    // After death another wall touching it is ignored.
    Wall& second = Place<Wall>("Walls", {At().x, At().y + 1.0f});
    s.RunFor(0.2);
    // A contact that counted would have switched off the solid part, as it did on the first wall.
    // Finding each polygon enabled shows that the dead character ignored this one.
    for (const auto& component : second.Object().Components())
        if (auto* p = dynamic_cast<PolygonCollider*>(component.get())) {
            EXPECT_TRUE(p->Enabled());
        }
    EXPECT_EQ(control->Score(), 0);
}

TEST_F(CharacterTest, TheDeadCharacterLiesClearOfTheWallThatKilledIt) {
    Wall& wall = dynamic_cast<Wall&>(s.Pool("Walls").OnSpawn());
    wall.Object().SetPosition({At().x + 2.0f, -1.0f});
    ASSERT_TRUE(s.RunUntil([&] { return c->IsDead(); }, 1.0));
    s.RunFor(2.0);  // down on the ground
    // Compares the right edge of the lying shape with the left edge of the wall's solid part; the
    // small allowance is for rounding.
    EXPECT_LE(c->ColliderDie->Bounds().max.x, SolidOf(wall).Bounds().min.x + 1e-4f);
}

TEST_F(CharacterTest, InTacoTimeAWallIsHarmlessAndBlownUp) {
    control->SetInTacoTime(true);
    ASSERT_TRUE(c->InTacoTime());
    Wall& wall = dynamic_cast<Wall&>(s.Pool("Walls").OnSpawn());
    wall.Object().SetPosition({At().x + 2.0f, -2.0f});
    ASSERT_TRUE(s.RunUntil([&] { return wall.Scored; }, 1.0));
    EXPECT_FALSE(c->IsDead());
    EXPECT_TRUE(control->InGame());
    EXPECT_TRUE(wall.IsDestroyed()) << "blown up";
    EXPECT_TRUE(s.Find("Explosion").IsActive());
    // At height -2.0 the wall is below the 800 band, which ends at -1.9, and within the 700 band,
    // which reaches down to -2.2.
    EXPECT_EQ(control->Score(), 700);
}

TEST_F(CharacterTest, AWallScoresByItsHeightOnce) {
    struct Case {
        float y;
        int points;
    };
    // The bands are 0.3 high and include their lower edge: -1.3 still gives 1000 and -1.31 gives
    // 900. The nextafter case is the closest float below -3.7, where 200 drops to 100, the least a
    // wall gives.
    const Case cases[] = {
        {-1.0f, 1000}, {-1.3f, 1000}, {-1.31f, 900}, {-1.6f, 900},
        {-1.9f, 800},  {-2.2f, 700},  {-2.5f, 600},  {-2.8f, 500},
        {-3.1f, 400},  {-3.4f, 300},  {-3.7f, 200},  {std::nextafter(-3.7f, -10.0f), 100},
        {-4.0f, 100},
    };
    for (const Case& k : cases) {
        const int before = control->Score();
        // Held away from the character, which then passes through its trailing trigger.
        Wall& wall = Place<Wall>("Walls", {At().x + 6.0f, k.y});
        // The handler is called directly, so the wall can stay 6 units away and no other part of
        // it can touch the character in the same case.
        c->OnTriggerContact(TrailingOf(wall));
        ASSERT_TRUE(wall.Scored) << k.y;
        EXPECT_EQ(control->Score() - before, k.points) << k.y;
        EXPECT_EQ(LastScoreLabel(), std::to_string(k.points)) << k.y;
        // The final position lies 10 units left of and 10 units above the start, so the start is
        // checked through it.
        auto* text = LastScoreText().Object().GetComponent<ScoringText>();
        // The pop-up starts at the wall's x on the ground.
        EXPECT_NEAR(text->FinalPosition.x, wall.Object().Position().x - 10.0f, 1e-4f) << k.y;
        EXPECT_NEAR(text->FinalPosition.y, c->MinYPosition + 10.0f, 1e-4f) << k.y;
        EXPECT_FALSE(wall.IsDestroyed()) << "outside Taco Time the wall stays";

        // Through the trigger again: nothing more.
        const int scored = control->Score();
        c->OnTriggerContact(TrailingOf(wall));
        EXPECT_EQ(control->Score(), scored) << k.y;
        // Sends the wall back to its pool, so walls from earlier cases do not stay in the world.
        wall.Destroy();
    }
}

TEST_F(CharacterTest, AFrontTriggerScoresOnlyInTacoTime) {
    Wall& wall = Place<Wall>("Walls", {At().x + 1.3f, -2.0f});
    // Offset -1.5 on a wall 1.3 units ahead puts the trigger's centre 0.2 units left of the
    // character's, so the two overlap from the start.
    wall.Object().AddComponent<PolygonCollider>(PolygonCollider::Box({0.2f, 12.0f}), Vec2{-1.5f, 0.0f}, true);
    s.RunFor(0.2);
    EXPECT_FALSE(wall.Scored);
    EXPECT_EQ(control->Score(), 0);

    control->SetInTacoTime(true);
    // The wall is taken away and brought back so that the contact begins anew in Taco Time. The
    // 0.05 s between is more than two physics steps, enough for physics to see them apart.
    wall.Object().SetPosition({At().x + 6.0f, -2.0f});
    s.RunFor(0.05);
    wall.Object().SetPosition({At().x + 1.3f, -2.0f});
    ASSERT_TRUE(s.RunUntil([&] { return wall.Scored; }, 0.2));
    EXPECT_EQ(control->Score(), 700);
    EXPECT_TRUE(wall.IsDestroyed());
}

TEST_F(CharacterTest, AWallTacoNeedsTheCharacterHighEnough) {
    // Feet (y - collider height + the reach) must reach the taco's bottom (y - its height): the
    // taco may sit that much above the character and no higher.
    const float y = At().y;
    // The wall stands far from the character, so any points for it can come only through the
    // taco's link to it.
    Wall& wall = Place<Wall>("Walls", {12.0f, -2.5f});
    const float tacoHeight =
        s.Pool("WallTacos").Spawns()[0]->Object().GetComponent<PolygonCollider>()->Bounds().Height();
    // The largest height difference that still counts, from y - collider height + reach >= taco y
    // - taco height. The two tacos sit 0.02 above and below this limit, so an error in any term
    // larger than that shows up.
    const float highest = control->Def.WallTacoReach - c->Collider()->Bounds().Height() + tacoHeight;
    WallTaco& high = Place<WallTaco>("WallTacos", {At().x, y + highest + 0.02f});
    high.Wall = &wall;
    s.RunFor(0.2);
    EXPECT_EQ(control->Score(), 0);
    EXPECT_FALSE(control->InTacoTime());
    EXPECT_FALSE(high.IsDestroyed());
    // Returned to the pool so that it cannot be collected in the second half and spoil the score.
    high.Destroy();

    WallTaco& low = Place<WallTaco>("WallTacos", {At().x, y + highest - 0.02f});
    low.Wall = &wall;
    ASSERT_TRUE(s.RunUntil([&] { return control->InTacoTime(); }, 0.2));
    EXPECT_EQ(control->Score(), low.Points + 600) << "the taco, then its wall";
    EXPECT_TRUE(c->InTacoTime());
    EXPECT_TRUE(wall.Scored);
    EXPECT_TRUE(wall.IsDestroyed()) << "its wall is blown up";
    EXPECT_TRUE(s.Find("Explosion").IsActive());
    EXPECT_TRUE(low.IsDestroyed()) << "Taco Time returns every wall taco";
}

TEST_F(CharacterTest, AWallTacoOverAScoredWallGivesOnlyItsOwnPoints) {
    Wall& wall = Place<Wall>("Walls", {12.0f, -2.5f});
    // Marking the wall as scored beforehand stands for one already jumped. The taco must then
    // neither score it again nor blow it up.
    wall.Scored = true;
    WallTaco& taco = Place<WallTaco>("WallTacos", {At().x, At().y});
    taco.Wall = &wall;
    ASSERT_TRUE(s.RunUntil([&] { return control->InTacoTime(); }, 0.2));
    EXPECT_EQ(control->Score(), taco.Points);
    EXPECT_FALSE(wall.IsDestroyed());
    EXPECT_FALSE(s.Find("Explosion").IsActive());
}

TEST_F(CharacterTest, CollectedItemsScoreAndGoBackToTheirPool) {
    Target& lettuce = Place<Target>("Lettuces", At());
    ASSERT_TRUE(s.RunUntil([&] { return lettuce.IsDestroyed(); }, 0.2));
    EXPECT_EQ(control->Score(), lettuce.Points);
    EXPECT_EQ(LastScoreLabel(), std::to_string(lettuce.Points));
    // A collected item is parked and put to sleep rather than deleted, so the reference is still
    // good to read here.
    EXPECT_EQ(lettuce.Object().Position(), s.Pool("Lettuces").Offscreen);
    EXPECT_FALSE(lettuce.Object().GetComponent<RigidBody>()->IsAwake());
    EXPECT_FALSE(control->InTacoTime()) << "a lettuce is no taco";
}

TEST_F(CharacterTest, ATacoStartsTacoTimeAndASecondOneDoesNotLengthenIt) {
    Target& taco = Place<Target>("Tacos", At());
    ASSERT_TRUE(s.RunUntil([&] { return control->InTacoTime(); }, 0.2));
    const double started = Time::GameTime();
    EXPECT_EQ(control->Score(), taco.Points);
    EXPECT_TRUE(taco.IsDestroyed());

    s.RunFor(5.0);
    Target& second = Place<Target>("Tacos", At());
    ASSERT_TRUE(s.RunUntil([&] { return second.IsDestroyed(); }, 0.2));
    EXPECT_EQ(control->Score(), taco.Points + second.Points) << "still scores in Taco Time";
    ASSERT_TRUE(s.RunUntil([&] { return !control->InTacoTime(); }, 20.0));
    // The second taco comes 5 s in, so a restarted clock would miss the limit by about that much.
    // The 0.05 s allowance covers only the frames by which the start and end are noticed late.
    EXPECT_NEAR(Time::GameTime() - started, control->Def.TacoTimeLimit, 0.05)
        << "counted from the first taco";
}

TEST_F(CharacterTest, TacoTimeBegunInMidAirFlipsOnTheFirstLanding) {
    TapAndStep();
    ClearTriggers(*anim);
    control->SetInTacoTime(true);
    EXPECT_TRUE(anim->GetBool("InTacoTime"));
    EXPECT_EQ(SetTriggers(*anim), "JumpHappy");
    // Called by hand to report the fireball as finished, so that the check after the landing can
    // see the flip clear the flag.
    c->OnFireballEnd();
    EXPECT_TRUE(anim->GetBool("PlayedFireball"));

    ClearTriggers(*anim);
    ASSERT_TRUE(Land());
    EXPECT_EQ(SetTriggers(*anim), "Flip");
    EXPECT_FALSE(anim->GetBool("PlayedFireball")) << "the fireball plays again on the flip";

    ClearTriggers(*anim);
    // A second jump in the same Taco Time shows that the flip is used up by the first landing.
    TapAndStep();
    EXPECT_EQ(SetTriggers(*anim), "JumpHappy");
    ClearTriggers(*anim);
    ASSERT_TRUE(Land());
    EXPECT_EQ(SetTriggers(*anim), "RunHappy") << "only the first landing flips";
}

TEST_F(CharacterTest, TacoTimeBegunOnTheGroundNeverFlips) {
    ClearTriggers(*anim);
    control->SetInTacoTime(true);
    EXPECT_EQ(SetTriggers(*anim), "RunHappy");
    c->OnFireballEnd();
    ClearTriggers(*anim);
    TapAndStep();
    EXPECT_EQ(SetTriggers(*anim), "JumpHappy");
    ClearTriggers(*anim);
    ASSERT_TRUE(Land());
    EXPECT_EQ(SetTriggers(*anim), "RunHappy");
    // Without a flip nothing clears the flag, so the fireball does not play a second time.
    EXPECT_TRUE(anim->GetBool("PlayedFireball"));

    ClearTriggers(*anim);
    control->SetInTacoTime(false);
    EXPECT_FALSE(anim->GetBool("InTacoTime"));
    EXPECT_EQ(SetTriggers(*anim), "Run");
}

TEST_F(CharacterTest, NoJumpSoundOverTheStartOrTacoTimeSound) {
    AudioSource& jump = *control->Sounds.JumpSounds.Source;
    ASSERT_TRUE(control->Sounds.StartSounds.Source->IsPlaying());
    TapAndStep();
    EXPECT_FALSE(jump.IsPlaying()) << "the start sound is still playing";
    ASSERT_TRUE(Land());
    ASSERT_TRUE(s.RunUntil([&] { return !control->Sounds.StartSounds.Source->IsPlaying(); }));

    TapAndStep();
    EXPECT_TRUE(jump.IsPlaying());
    ASSERT_TRUE(Land());
    // The first jump sound must have ended, or it would still be playing at the last check and
    // look like a new one.
    ASSERT_TRUE(s.RunUntil([&] { return !jump.IsPlaying(); }));

    control->SetInTacoTime(true);
    ASSERT_TRUE(control->Sounds.TacoTimeSounds.Source->IsPlaying());
    TapAndStep();
    EXPECT_FALSE(jump.IsPlaying()) << "the Taco Time sound is still playing";
}

TEST_F(CharacterTest, AFireballMeetingAWallsSolidPartScoresItWithAPopUpAndBlowsItUp) {
    // Taco Time begun inside a wall's front trigger: only the solid part is met.
    Wall& wall = Place<Wall>("Walls", {At().x + 6.0f, -2.2f});
    control->SetInTacoTime(true);
    // Height -2.2 is the lower edge of the 700 band, so this path must count the edge as the
    // trailing trigger does.
    c->OnSolidContact(SolidOf(wall));
    EXPECT_FALSE(c->IsDead());
    EXPECT_TRUE(wall.Scored);
    EXPECT_EQ(control->Score(), 700);
    EXPECT_EQ(LastScoreLabel(), "700");
    EXPECT_TRUE(LastScoreText().Object().IsActive()) << "its pop-up shows";
    EXPECT_TRUE(wall.IsDestroyed()) << "blown up";
}

// Triggers are cleared only once, at the start. Each later check expects a single name, which
// holds only if the change itself withdrew the one before.
TEST_F(CharacterTest, EachStateChangeClearsThePendingTriggerOfTheStateItLeaves) {
    // An animation that has not taken a trigger yet must not take it after the state it
    // belonged to is gone: the jump's trigger does not outlive the landing, and so on.
    ClearTriggers(*anim);
    TapAndStep();
    ASSERT_EQ(SetTriggers(*anim), "Jump");
    ASSERT_TRUE(Land());
    EXPECT_EQ(SetTriggers(*anim), "Run");
    control->SetInTacoTime(true);
    EXPECT_EQ(SetTriggers(*anim), "RunHappy");
    TapAndStep();
    EXPECT_EQ(SetTriggers(*anim), "JumpHappy");
    control->SetInTacoTime(false);
    // Taco Time ends while the character is still in the air, so it goes back to the plain jump
    // and not to the run.
    EXPECT_EQ(SetTriggers(*anim), "Jump");
}

TEST_F(CharacterTest, TheJumpSoundStopsAtTheDeath) {
    ASSERT_TRUE(s.RunUntil([&] { return !control->Sounds.StartSounds.Source->IsPlaying(); }));
    TapAndStep();
    ASSERT_TRUE(control->Sounds.JumpSounds.Source->IsPlaying());
    // The wall is kept out of reach and its contact reported by hand, so the death comes while the
    // jump sound is surely still on.
    Wall& wall = Place<Wall>("Walls", {At().x + 6.0f, -2.0f});
    c->OnSolidContact(SolidOf(wall));
    ASSERT_TRUE(c->IsDead());
    EXPECT_FALSE(control->Sounds.JumpSounds.Source->IsPlaying());
}

// Uses no fixture, since SetUp would already have started the run.
TEST(CharacterOutOfRunTest, ContactsBeforeTheRunAndAfterDeathAreIgnored) {
    gametest::Tuning t = QuietTuning();
    GameTestScene s(t);
    s.Frame();  // the start screen: no run yet
    Character& c = s.GetCharacter();
    SpawnPool& lettuces = s.Pool("Lettuces");
    // Puts a lettuce on the character and gives it 0.2 s to be collected. The two frames at the
    // start last 0.033 s, more than one step, so the throw-in force is gone before the speed is
    // cleared.
    auto place = [&] {
        Target& item = dynamic_cast<Target&>(lettuces.OnSpawn());
        s.Frames(2);
        if (ScrollingObject* scroller = item.Scroller()) scroller->SetAtRest(true);
        auto* b = item.Object().GetComponent<RigidBody>();
        b->SetGravityScale(0.0f);
        b->SetVelocity({0.0f, 0.0f});
        item.Object().SetPosition(c.Object().Position());
        s.RunFor(0.2);
        return &item;
    };
    Target* early = place();
    EXPECT_FALSE(early->IsDestroyed());
    EXPECT_EQ(s.Control().Score(), 0);

    s.Control().BeginGame();
    s.Dialogs().Clear();
    // The early lettuce still lies on the character and would score as soon as the run is live, so
    // it goes before any frame is run.
    early->Destroy();
    Wall& wall = dynamic_cast<Wall&>(s.Pool("Walls").OnSpawn());
    wall.Object().SetPosition({c.Object().Position().x + 2.0f, -1.0f});
    ASSERT_TRUE(s.RunUntil([&] { return c.IsDead(); }, 1.0));
    Target* late = place();
    EXPECT_FALSE(late->IsDestroyed());
    EXPECT_EQ(s.Control().Score(), 0);
}

// Whatever moves the character out of the play area (a push, a fall through the ground), the
// run ends as at a wall, in Taco Time too; anywhere inside it nothing happens.
TEST(CharacterPlayAreaTest, LeavingThePlayAreaEndsTheRunAsADeath) {
    struct Case {
        const char* where;
        float x;          // absolute
        // Positive is under the resting height and negative above it: -5 puts the character 5
        // units up.
        float belowRest;  // under the ground height
        bool tacoTime;
        bool dies;
    };
    // The side cases stand 0.1 either side of x = -10 and x = 10, which pins the edges down
    // closely.
    const Case cases[] = {
        {"off the left edge", -10.1f, 0.0f, false, true},
        {"off the right edge", 10.1f, 0.0f, false, true},
        {"under the ground", -5.0f, 3.0f, false, true},
        {"off the left edge in Taco Time", -10.1f, 0.0f, true, true},
        {"under the ground in Taco Time", -5.0f, 3.0f, true, true},
        {"at the left edge", -9.9f, 0.0f, false, false},
        {"at the right edge", 9.9f, 0.0f, false, false},
        {"at the ceiling", -5.0f, -5.0f, false, false},
    };
    for (const Case& k : cases) {
        // A death ends the run, so each case gets a new scene.
        GameTestScene s(QuietTuning());
        s.StartRun();
        s.RunFor(0.3);
        GameControl& control = s.Control();
        Character& c = s.GetCharacter();
        control.SetInTacoTime(k.tacoTime);
        c.Object().SetPosition({k.x, c.MinYPosition - k.belowRest});
        s.RunFor(0.1);
        EXPECT_EQ(c.IsDead(), k.dies) << k.where;
        EXPECT_EQ(control.InGame(), !k.dies) << k.where;
        if (!k.dies) continue;
        EXPECT_EQ(c.Collider(), c.ColliderDie) << k.where;
        // The death must also lead on to the game over screen, which comes some time later, so the
        // wait is long.
        ASSERT_TRUE(
            s.RunUntil([&] { return control.Screens->Screen(GameScreen::GameOver)->IsActive(); }, 6.0))
            << k.where;
    }
}

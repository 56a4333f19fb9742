// The replay file: what is written reads back whole, a long run stays small, and bytes that are
// not a good replay are refused with a message and never read past, whatever is wrong with them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <string>

#include "FormatOneReplay.h"
#include "replay/ReplayFile.h"

using Stage = ZEngine::Time::Stage;

namespace {

// A window's run: uneven frames of whole ticks, a headless stretch, taps and commands in
// every stage, score marks and the death.
Replay SampleRun(std::size_t frames, std::uint32_t seed = 7) {
    Replay r;
    r.RulesVersion = 0x0123456789abcdefull;
    r.Seed = seed;
    r.Day = 20261225;
    r.Player = "bot:casual";
    r.Outcome = {.Score = 12300, .Level = 4, .Walls = 31, .Seconds = 97.25};
    std::mt19937 jitter(seed);
    for (std::size_t i = 0; i < frames; ++i) {
        const int ticks = 68 + static_cast<int>(jitter() % 5) - 2;  // about 60 Hz, +-0.5 ms
        r.Frames.push_back(i < frames / 2 ? static_cast<float>(ticks / 4096.0) : 1.0f / 60.0f);
    }
    const auto last = static_cast<std::uint32_t>(frames - 1);
    r.Inputs = {{0, Replay::InputKind::Begin, Stage::Ui},
                {5, Replay::InputKind::Tap, Stage::Hooks},
                {5, Replay::InputKind::Pause, Stage::Late},
                {9, Replay::InputKind::Resume, Stage::Start}};
    for (std::uint32_t f = 40; f < last; f += 37)
        r.Inputs.push_back({f, Replay::InputKind::Tap, Stage::Hooks});
    for (std::uint32_t f = 50; f < last; f += 200)
        r.Marks.push_back({f, Replay::MarkKind::Score, static_cast<std::int32_t>(f * 10)});
    r.Marks.push_back({last, Replay::MarkKind::Died, 0});
    return r;
}

std::span<const std::uint8_t> Span(const std::vector<std::uint8_t>& bytes) {
    return {bytes.data(), bytes.size()};
}

// Sets the stated size and the checksum to fit the bytes, so the checks behind them are reached.
void Reseal(std::vector<std::uint8_t>& bytes) {
    const auto size = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
    const auto crc =
        static_cast<std::uint32_t>(crc32(0, bytes.data() + 16, static_cast<uInt>(bytes.size() - 16)));
    for (int i = 0; i < 4; ++i)
        bytes[12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
}

std::size_t HeaderLength(const std::vector<std::uint8_t>& bytes) { return bytes[6] | (bytes[7] << 8); }

// The file rebuilt around a body of one's own, compressed and sealed.
std::vector<std::uint8_t> WithBody(std::vector<std::uint8_t> bytes, const std::vector<std::uint8_t>& body) {
    const std::size_t header = HeaderLength(bytes);
    bytes.resize(header);
    const auto length = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i)
        bytes[header - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, body.data(), static_cast<uLong>(body.size()));
    bytes.insert(bytes.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
    Reseal(bytes);
    return bytes;
}

std::vector<std::uint8_t> BodyOf(const std::vector<std::uint8_t>& bytes) {
    const std::size_t header = HeaderLength(bytes);
    const std::uint32_t length =
        bytes[header - 4] | (bytes[header - 3] << 8) | (bytes[header - 2] << 16) | (bytes[header - 1] << 24);
    std::vector<std::uint8_t> body(length);
    uLongf size = length;
    uncompress(body.data(), &size, bytes.data() + header, static_cast<uLong>(bytes.size() - header));
    return body;
}

std::string RefusalOf(std::span<const std::uint8_t> bytes) {
    try {
        ReplayFile::Read(bytes);
    } catch (const ReplayFile::Error& e) {
        return e.what();
    }
    return {};
}

}  // namespace

TEST(ReplayFile, ReadsBackWhatItWrote) {
    const Replay run = SampleRun(3000);
    const std::vector<std::uint8_t> bytes = ReplayFile::Write(run);
    EXPECT_EQ(ReplayFile::Read(Span(bytes)), run);
    EXPECT_EQ(ReplayFile::StatedFrames(Span(bytes)), 3000u);

    // Frame lengths that are no whole number of ticks keep their exact bits.
    Replay odd = SampleRun(10);
    odd.Frames = {1.0f / 24.0f, 1.0f / 240.0f, 0.0f, 0.1f, std::nextafter(1.0f / 60.0f, 1.0f)};
    odd.Inputs.resize(1);
    odd.Marks = {{4, Replay::MarkKind::Died, 0}};
    EXPECT_EQ(ReplayFile::Read(Span(ReplayFile::Write(odd))), odd);

    // Whole ticks at both ends of the range and far from the usual length, which is 68 here.
    Replay far = odd;
    far.Frames = {68 / 4096.0f, 68 / 4096.0f, 0.0f, 409 / 4096.0f, 68 / 4096.0f, 1 / 4096.0f};
    far.Marks = {{5, Replay::MarkKind::Died, 0}};
    EXPECT_EQ(ReplayFile::Read(Span(ReplayFile::Write(far))), far);

    // Scores that fall (a new run's 0) and the largest score, between deaths.
    Replay scores = far;
    scores.Marks = {{1, Replay::MarkKind::Score, 2147483647},
                    {2, Replay::MarkKind::Died, 0},
                    {3, Replay::MarkKind::Score, 0},
                    {3, Replay::MarkKind::Score, 150},
                    {5, Replay::MarkKind::Score, 100}};
    EXPECT_EQ(ReplayFile::Read(Span(ReplayFile::Write(scores))), scores);
}

TEST(ReplayFile, AFileOfTheFirstFormatStillReads) {
    const std::span<const std::uint8_t> old(FormatOneReplay);
    ASSERT_EQ(old[4], 1) << "the fixture is of format 1";
    const Replay run = ReplayFile::Read(old);
    EXPECT_EQ(run.Player, "bot:novice");
    EXPECT_EQ(run.Seed, 409906595u);  // the scene's seed, drawn from --seed 5
    EXPECT_EQ(run.Outcome.Score, 850);
    EXPECT_EQ(run.Outcome.Walls, 1);
    EXPECT_NEAR(run.Outcome.Seconds, 6.767, 0.001);
    ASSERT_EQ(run.Frames.size(), ReplayFile::StatedFrames(old));
    // 24 Hz frames of 0.6 to 1.4 of a refresh, in whole ticks.
    for (float f : run.Frames) {
        EXPECT_GE(f, 0.6f / 24.0f - 1.0f / 4096.0f);
        EXPECT_LE(f, 1.4f / 24.0f);
        EXPECT_EQ(f * 4096.0f, std::floor(f * 4096.0f));
    }
    EXPECT_FALSE(run.Marks.empty());
    // Written again it is of the current format, reads back the same and is no bigger.
    const std::vector<std::uint8_t> again = ReplayFile::Write(run);
    EXPECT_EQ(again[4], ReplayFile::FormatVersion);
    EXPECT_EQ(ReplayFile::Read(Span(again)), run);
    EXPECT_LE(again.size(), old.size());
}

TEST(ReplayFile, FiveMinutesOfUnevenFramesTakeUnderSixteenKilobytes) {
    // Frame lengths in ticks: a 60 Hz refresh is 68.3 ticks.
    struct Case {
        const char* name;
        double mean;
        double spread;
        bool uniform;  // else normal, spread its standard deviation
    };
    const Case cases[] = {
        {"a steady 60 Hz display, +-0.5 ms", 68.0, 2.0, true},
        {"60 Hz, each frame 0.6 to 1.4 of a refresh", 68.3, 27.3, true},
        {"a loaded window as measured under Xvfb: 17 ms, 5.7 ms deviation", 70.0, 23.0, false},
        {"a steady 144 Hz display, 2 % deviation", 28.4, 0.6, false},
    };
    for (const Case& c : cases) {
        Replay run = SampleRun(2);
        run.Frames.clear();
        std::mt19937 random(3);
        std::uniform_real_distribution<double> uniform(c.mean - c.spread, c.mean + c.spread);
        std::normal_distribution<double> normal(c.mean, c.spread);
        double seconds = 0.0;
        while (seconds < 300.0) {
            const double ticks =
                std::clamp(std::round(c.uniform ? uniform(random) : normal(random)), 1.0, 409.0);
            run.Frames.push_back(static_cast<float>(ticks / 4096.0));
            seconds += ticks / 4096.0;
        }
        const auto frames = static_cast<std::uint32_t>(run.Frames.size());
        run.Inputs.clear();
        for (std::uint32_t f = 0; f < frames; f += 23)
            run.Inputs.push_back({f, Replay::InputKind::Tap, Stage::Hooks});
        run.Marks = {{frames - 1, Replay::MarkKind::Died, 0}};
        EXPECT_LE(ReplayFile::Write(run).size(), 16u * 1024u) << c.name;
    }
}

TEST(ReplayFile, RefusesWhatItCannotWriteBack) {
    struct Case {
        const char* name;
        void (*spoil)(Replay&);
    };
    const Case cases[] = {
        {"a negative frame", [](Replay& r) { r.Frames[3] = -0.01f; }},
        {"a frame over 0.1 s", [](Replay& r) { r.Frames[3] = 0.2f; }},
        {"a frame of NaN", [](Replay& r) { r.Frames[3] = std::nanf(""); }},
        {"an input after the last frame",
         [](Replay& r) {
             r.Inputs.push_back({100000, Replay::InputKind::Tap, Stage::Hooks});
         }},
        {"inputs out of order", [](Replay& r) { std::swap(r.Inputs[1], r.Inputs[4]); }},
        {"a long player name", [](Replay& r) { r.Player.assign(40, 'x'); }},
        {"a leave before the last input",
         [](Replay& r) {
             r.Inputs.insert(r.Inputs.begin() + 2, {5, Replay::InputKind::Leave, Stage::Late});
             r.Outcome.Left = true;
         }},
        {"a left run without its leave", [](Replay& r) { r.Outcome.Left = true; }},
        {"a leave in a run that ended by itself",
         [](Replay& r) {
             r.Inputs.push_back(
                 {static_cast<std::uint32_t>(r.Frames.size() - 1), Replay::InputKind::Leave, Stage::Late});
         }},
    };
    for (const Case& c : cases) {
        Replay r = SampleRun(400);
        c.spoil(r);
        EXPECT_THROW(ReplayFile::Write(r), ReplayFile::Error) << c.name;
    }
}

// A run the player left under way: the leave after its last frame ends it.
Replay LeftRun() {
    Replay r = SampleRun(400);
    r.Marks.pop_back();  // no death: the player left
    r.Outcome.Left = true;
    r.Inputs.push_back({399, Replay::InputKind::Pause, Stage::Late});
    r.Inputs.push_back({399, Replay::InputKind::Leave, Stage::Late});
    return r;
}

TEST(ReplayFile, ARunLeftUnderWayReadsBackWithItsLeave) {
    const Replay left = LeftRun();
    const std::vector<std::uint8_t> bytes = ReplayFile::Write(left);
    EXPECT_EQ(ReplayFile::Read(Span(bytes)), left);
}

// Files written before leaves were recorded: version 1, with no leave and no flag for one.
TEST(ReplayFile, AFileOfTheFirstFormatCannotClaimALeave) {
    // The flags sit after the fixed header, the rules version, the seed and the day.
    constexpr std::size_t FlagsAt = 16 + 8 + 4 + 4;
    constexpr std::uint8_t LeftFlag = 2;
    std::vector<std::uint8_t> old(std::begin(FormatOneReplay), std::end(FormatOneReplay));
    ASSERT_EQ(old[4], 1) << "the fixture is of format 1";
    ASSERT_NO_THROW(ReplayFile::Read(Span(old)));
    old[FlagsAt] |= LeftFlag;
    Reseal(old);
    EXPECT_NE(RefusalOf(Span(old)).find("unknown flags"), std::string::npos) << RefusalOf(Span(old));

    // The same flag in the current format reads as a run entered on leaving.
    const std::vector<std::uint8_t> left = ReplayFile::Write(LeftRun());
    EXPECT_TRUE(ReplayFile::Read(Span(left)).Outcome.Left);
}

TEST(ReplayFile, RefusesDamagedForeignNewerAndOverlongFilesWithAMessage) {
    const std::vector<std::uint8_t> good = ReplayFile::Write(SampleRun(400));
    struct Case {
        const char* name;
        void (*spoil)(std::vector<std::uint8_t>&);
        const char* says;
    };
    const Case cases[] = {
        {"empty", [](std::vector<std::uint8_t>& b) { b.clear(); }, "not a replay"},
        {"foreign", [](std::vector<std::uint8_t>& b) { b[0] = 'P'; }, "not a replay"},
        {"newer", [](std::vector<std::uint8_t>& b) { b[4] = ReplayFile::FormatVersion + 1; },
         "newer than this build"},
        {"truncated", [](std::vector<std::uint8_t>& b) { b.pop_back(); }, "truncated"},
        {"grown", [](std::vector<std::uint8_t>& b) { b.push_back(0); }, "after its stated size"},
        {"a flipped bit", [](std::vector<std::uint8_t>& b) { b[b.size() / 2] ^= 4; }, "checksum"},
        {"a thousand million frames",
         [](std::vector<std::uint8_t>& b) {
             // The frame count sits after the fixed header, seed, day, flags and the player's name.
             const std::size_t at = 16 + 8 + 4 + 4 + 1 + 1 + b[16 + 8 + 4 + 4 + 1];
             const std::uint32_t claim = 1'000'000'000;
             for (int i = 0; i < 4; ++i)
                 b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(claim >> (8 * i));
             Reseal(b);
         },
         "more than the"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.spoil(bytes);
        EXPECT_NE(RefusalOf(Span(bytes)).find(c.says), std::string::npos)
            << c.name << ": " << RefusalOf(Span(bytes));
    }
}

TEST(ReplayFile, EveryCutAndEverySealedMutationIsRefusedOrReadNeverReadPast) {
    const std::vector<std::uint8_t> formatOne(std::begin(FormatOneReplay), std::end(FormatOneReplay));
    for (const std::vector<std::uint8_t>& good : {ReplayFile::Write(SampleRun(400)), formatOne}) {
        const int format = good[4];
        // Each cut is handed over in a buffer of exactly its length, so a read past it is caught
        // by the sanitizers.
        for (std::size_t n = 0; n < good.size(); ++n) {
            const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_FALSE(RefusalOf(Span(cut)).empty()) << "format " << format << ", " << n << " bytes";
        }
        // Mutations behind a good checksum, in the header and in the body, reach the deeper checks.
        std::mt19937 random(11);
        const std::vector<std::uint8_t> body = BodyOf(good);
        for (int round = 0; round < 3000; ++round) {
            std::vector<std::uint8_t> bytes;
            if (round % 2 == 0) {
                bytes = good;
                const std::size_t at = 16 + random() % (HeaderLength(good) - 16);
                bytes[at] = static_cast<std::uint8_t>(random());
                Reseal(bytes);
            } else {
                std::vector<std::uint8_t> b = body;
                for (int k = 0; k < 1 + round % 4; ++k)
                    b[random() % b.size()] = static_cast<std::uint8_t>(random());
                if (round % 7 == 1) b.resize(random() % b.size());
                bytes = WithBody(good, b);
            }
            try {
                const Replay r = ReplayFile::Read(Span(bytes));
                // What reads must hold together: it writes again.
                EXPECT_NO_THROW(ReplayFile::Write(r)) << "format " << format << ", round " << round;
            } catch (const ReplayFile::Error& e) {
                EXPECT_GT(std::string(e.what()).size(), 8u);
            }
        }
    }
}

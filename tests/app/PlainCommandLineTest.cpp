// The page reads its command line without CLI11: every line below must come out of both parsers
// the same way (the same options, or the same refusal), and print the same help and version.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PlainCommandLine.h"

namespace {

// Gives each command line to both parsers and compares what comes back, with the desktop parser's
// answer as the expectation. ParseWith keeps a parser's result and printed text in an Outcome, and
// Describe turns accepted options into one string to compare. The fixture supplies a real file for
// the lines that name one. For a refusal the exit codes must agree, while the wording of the
// messages may differ.
struct Outcome {
    CommandLineResult result;
    std::string out, err;
};

// The parsers share one signature, so a function pointer picks which to run. What it prints is
// caught by swapping the buffers of std::cout and std::cerr for the length of the call.
Outcome ParseWith(CommandLineResult (*parse)(int, const char* const*),
                  const std::vector<std::string>& words) {
    // The program name comes first, so an empty line still gives a count of 1. The other entries
    // point into words, which outlives the call.
    std::vector<const char*> argv{"zandoro"};
    for (const std::string& w : words) argv.push_back(w.c_str());
    std::ostringstream out, err;
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    Outcome o{parse(static_cast<int>(argv.size()), argv.data()), "", ""};
    // The streams get their own buffers back before out and err are destroyed; otherwise they
    // would keep pointers to dead buffers.
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    o.out = out.str();
    o.err = err.str();
    return o;
}

// An unset optional reads as "-", and seconds go through std::to_string, so 12.5 becomes
// 12.500000. An option left out of this string is not compared, so a new one has to be added here
// too.
std::string Describe(const CommandLineOptions& o) {
    std::ostringstream s;
    s << "headless=" << o.headless << " script=" << o.script.value_or("-") << " autoplay=" << o.autoplay
      << " model=" << o.autoplayModel << " seed=" << (o.seed ? std::to_string(*o.seed) : "-")
      << " seconds=" << (o.seconds ? std::to_string(*o.seconds) : "-") << " size=" << o.width << "x"
      << o.height << " given=" << o.sizeGiven << " rate=" << o.frameRate << " uneven=" << o.unevenFrames
      << " fullscreen=" << o.fullscreen << " dir=" << o.dataDir.value_or("-") << " print=" << o.printScores
      << " demo=" << o.demo << " replay=" << o.replay.value_or("-") << " record=" << o.record.value_or("-")
      << " daily=" << o.daily << " day=" << (o.dailyDay ? std::to_string(*o.dailyDay) : "-");
    return s.str();
}

class PlainCommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test programs that run at the same time from deleting
        // each other's file.
        script =
            std::filesystem::temp_directory_path() / ("zandoro-line-" + std::to_string(::getpid()) + ".txt");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a parser looks for it.
        std::ofstream(script) << "wait 1\n";
    }
    void TearDown() override { std::filesystem::remove(script); }
    std::filesystem::path script;
};

}  // namespace

TEST_F(PlainCommandLine, TakesAndRefusesWhatTheDesktopParserDoes) {
    const std::string file = script.string();
    // The grouping is for the reader: the loop passes a line when both parsers take it alike or
    // both refuse it with one exit code. 18446744073709551615 is the largest 64-bit seed, and the
    // number after it no longer fits.
    const std::vector<std::vector<std::string>> lines = {
        // What the page's tests and players give.
        {},
        {"--headless"},
        {"--headless", "--seed", "3"},
        {"--seed", "18446744073709551615"},
        {"--headless", "--autoplay", "casual", "--seed", "1"},
        {"--headless", "--autoplay", "--seed", "1"},
        {"--autoplay"},
        {"--autoplay=casual"},
        {"--headless", "--seconds", "12.5"},
        {"--headless", "--script", file},
        {"--script=" + file, "--headless"},
        {"--headless", "--replay", file},
        {"--record", "/run.zrp", "--data-dir", "/data"},
        {"--width", "800", "--height", "600"},
        {"--width=800", "--height=600", "--fullscreen"},
        {"--headless", "--frame-rate", "144", "--uneven-frames"},
        {"--daily"},
        {"--daily", "20260229"},
        {"--daily=20261231", "--headless"},
        {"--daily", "--headless"},
        {"--print-scores"},
        {"--demo"},
        {"--headless", "--headless"},
        // What both refuse.
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "+1"},
        {"--seed", "18446744073709551616"},
        {"--seed", "1", "--seed", "2"},
        {"--seconds", "nan"},
        {"--seconds", "0"},
        {"--seconds", "1e10"},
        {"--autoplay", "nobody"},
        {"--width", "800"},
        {"--height", "600"},
        {"--width", "63", "--height", "600"},
        {"--width", "800.5", "--height", "600"},
        {"--frame-rate", "60"},
        {"--headless", "--frame-rate", "inf"},
        {"--headless", "--frame-rate", "1001"},
        {"--uneven-frames"},
        {"--daily", "20260230"},
        {"--daily", "2026011"},
        {"--data-dir="},
        {"--script", "/nonexistent/script.txt"},
        {"--script", "/tmp"},
        {"--replay"},
        {"--bogus"},
        {"stray"},
        {"--headless", "stray"},
        {"--headless=yes"},
        {"--headless=No", "--fullscreen=TRUE"},
        {"--headless", "--headless=0"},
        {"--headless=maybe"},
        {"--seed", "1", "2"},
    };
    for (const auto& line : lines) {
        std::string shown;
        for (const std::string& w : line) shown += w + " ";
        const Outcome desktop = ParseWith(ParseCommandLine, line);
        const Outcome page = ParseWith(ParsePlainCommandLine, line);
        ASSERT_EQ(page.result.exitCode, desktop.result.exitCode) << shown << "\n" << desktop.err << page.err;
        // Has to hold before the page's options are read, since the branch below tests only the
        // desktop's.
        ASSERT_EQ(page.result.options.has_value(), desktop.result.options.has_value()) << shown;
        if (desktop.result.options)
            EXPECT_EQ(Describe(*page.result.options), Describe(*desktop.result.options)) << shown;
        else
            EXPECT_FALSE(page.err.empty()) << shown << ": a refusal says why";
    }
}

TEST_F(PlainCommandLine, HelpAndVersionPrintAsOnTheDesktop) {
    for (const std::vector<std::string>& line :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--version"}, {"--headless", "--help"}}) {
        const Outcome desktop = ParseWith(ParseCommandLine, line);
        const Outcome page = ParseWith(ParsePlainCommandLine, line);
        EXPECT_EQ(page.result.exitCode, 0) << line[0];
        EXPECT_FALSE(page.result.options.has_value()) << line[0];
        EXPECT_EQ(page.out, desktop.out) << line[0];
        // Two empty outputs would compare equal too, so this rules them out.
        EXPECT_FALSE(page.out.empty()) << line[0];
    }
}

// CommandLineRules: what each option of the zandoro command line accepts, and the help text, kept
// in one place for the two parsers that read it (CommandLine on the desktop with CLI11, and the
// page's PlainCommandLine), so that both take and refuse the same values with the same words.
// Each check returns an empty string for a good value, else what is wrong with it.
#pragma once

#include <string>

namespace CommandLineRules {

// A run length in seconds: a finite number above 0 and at most 1e9 (a script's longest wait).
std::string RunLength(const std::string& text);
// Decimal digits only: no sign to wrap round, no value past 2^64 - 1 to be clamped.
std::string SeedNumber(const std::string& text);
// A script or replay is read whole before anything runs: a pipe or a device cannot be one.
std::string ScriptFile(const std::string& path);
// A UTC day as the daily run names it: YYYYMMDD of a real date.
std::string DayNumber(const std::string& text);
// Anything but the empty string.
std::string NonEmpty(const std::string& text);
// A whole number of screen pixels from 64 to 16384.
std::string ScreenPixels(const std::string& text);
// A refresh rate in Hz: a finite number from 24 to 1000.
std::string FrameRate(const std::string& text);
// A bot's player model: one of PlayerModel::BotNames().
std::string BotName(const std::string& text);

// The text --help prints, written for a person reading it in a terminal.
std::string HelpText();

}  // namespace CommandLineRules

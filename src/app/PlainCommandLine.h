// PlainCommandLine: the zandoro command line read without CLI11, for the page, which has no
// terminal and pays for every byte it loads before its first frame. It takes what the desktop's
// parser takes and refuses what it refuses (CommandLineRules holds the values' rules for both):
// "--name VALUE" and "--name=VALUE"; --autoplay and --daily with or without their value (the next
// word is theirs unless it looks like an option); a flag may be given a value ("--fullscreen=no")
// and given again (the last counts), an option given twice is refused; no positional words. --help and
// --version print as on the desktop.
#pragma once

#include "app/CommandLine.h"

// Parses argv; --help and --version print and give exit code 0, errors give 2 (with a message
// on standard error).
CommandLineResult ParsePlainCommandLine(int argc, const char* const* argv);

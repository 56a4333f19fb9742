// ReplayFile: the replay's binary file. Little-endian throughout:
//   "ZRPL", u16 format version, u16 header length, u32 file length (the stated size), u32 CRC-32
//   of every byte after it; then the rules version (u64), seed (u32), day (u32), flags (u8:
//   bit 0 begins at once, bit 1 entered on leaving; format 1 has no bit 1), the player's name (u8 length, at
//   most 32 bytes), the frame count (u32, the stated length), the result (score, level, walls as i32, seconds
//   as f64), the body's length before compression (u32), and the body compressed with zlib.
// The body is three lists of unsigned LEB128 numbers. Format 2: the frame lengths (the usual
// length in ticks of 1/4096 s, then a code a frame: 1 for the length of the frame before,
// 2 + the zigzag step from the usual length for whole ticks, or 0 and the raw f32), the inputs
// (count, then frame after the last input and one byte: kind | stage << 4; a leave is the
// last input and only in a run flagged as left), the marks (count,
// then frame after the last mark, kind byte, and for a score the zigzag step from the score
// before, for a death 0). A window's uneven frames take about the bits of their spread each
// once compressed, a headless run's a few bytes in all. Format 1, still read, held frame
// lengths as runs (count, then 2k for k ticks, or 1 and the raw f32) and marks' values whole,
// and cannot claim a leave.
// Reading checks everything before anything is used: a damaged, truncated, foreign or newer
// file, or one stating more than MaxFrames frames or a body over MaxBodyBytes, is refused with
// a clear message, before any frame is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "replay/Replay.h"

class ReplayFile {
  public:
    // Why bytes are not a replay this build can play; the message says what is wrong.
    class Error : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // The format written; every format from 1 up to it is read.
    static constexpr std::uint16_t FormatVersion = 2;
    // About four and a half hours at 240 Hz: longer claims are refused unread.
    static constexpr std::uint32_t MaxFrames = 4'000'000;
    static constexpr std::size_t MaxBodyBytes = 32u << 20;
    static constexpr std::size_t MaxFileBytes = 16u << 20;
    static constexpr std::size_t MaxPlayerName = 32;
    // The longest frame a replay may hold, as the window's engine caps a stalled frame.
    static constexpr float LongestFrame = 0.1f;

    // The file's bytes. Throws Error for a replay that could not be read back (a frame that is
    // not a finite length from 0 to LongestFrame, inputs or marks out of order or past the last
    // frame, a player name over MaxPlayerName, more than MaxFrames frames).
    static std::vector<std::uint8_t> Write(const Replay& replay);
    // The replay in bytes; throws Error, never reading past the bytes given.
    static Replay Read(std::span<const std::uint8_t> bytes);
    // The stated frame count of a file that passes the header checks (for a quick look).
    static std::uint32_t StatedFrames(std::span<const std::uint8_t> bytes);

  private:
    static void Check(const Replay& replay);
};

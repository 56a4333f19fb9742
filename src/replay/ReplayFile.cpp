/*
 * Packs a Replay into bytes and unpacks it again, throwing Error for whatever breaks the format's
 * rules. Write checks the replay, encodes its frame lengths, inputs and marks as variable-length
 * numbers, compresses that body with zlib and puts an uncompressed header with sizes and a CRC in
 * front. Read goes the other way: ReadHeader tests the outer bytes, then the body is decompressed
 * and ReadBody rebuilds the lists. Out and In are the matching byte writer and reader, so a change
 * to one has to be mirrored in the other. Writing uses the current format, while reading still
 * follows format 1 where it differs.
 */
#include "replay/ReplayFile.h"

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr std::uint8_t Magic[4] = {'Z', 'R', 'P', 'L'};
constexpr std::size_t FixedHeader = 4 + 2 + 2 + 4 + 4;  // magic, version, header length, size, CRC
constexpr std::size_t CrcEnd = 16;                      // the CRC covers the bytes from here on
// A tick is 1/4096 s. As the divisor is a power of two, a whole number of ticks within a frame's
// range is exact in a float; 0.1 s is 409.6 ticks, so 409 whole ones fit.
constexpr std::uint32_t TickDivisor = 4096;
// Whole ticks in the longest frame a replay may hold.
constexpr std::uint64_t MaxTicks = static_cast<std::uint64_t>(ReplayFile::LongestFrame * TickDivisor);
// Frame codes of format 2.
constexpr std::uint64_t RawFrame = 0;
constexpr std::uint64_t SameFrame = 1;
// Codes from here up carry a step, so a frame of exactly the usual length is code 2.
constexpr std::uint64_t FirstStep = 2;
// The stage is stored as its number, and ReadBody refuses a number not below this count; a new
// stage needs it raised.
constexpr int StageCount = 5;
// Format 1 knew no leave and no flag for a run entered on leaving; format 2 added both.
constexpr int InputKindCount = 5;
constexpr int InputKindCountOfFormat1 = 4;
constexpr std::uint8_t FlagBeginsAtOnce = 1;
constexpr std::uint8_t FlagLeft = 2;
constexpr int MarkKindCount = 2;

using Error = ReplayFile::Error;

// The bits of a number as another type of its size (the browser's library has no std::bit_cast).
template <class To, class From>
To Bits(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    // Copying the bytes keeps the exact bit pattern and avoids reading an object through a pointer
    // to an unrelated type.
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// A frame takes a tap and a few commands at most.
std::uint64_t MaxInputsFor(std::uint32_t frames) { return 8ull * frames; }

// A leave ends the replay: it is its last input, in a run entered on leaving, and only there.
void CheckLeave(const Replay& r) {
    for (std::size_t i = 0; i < r.Inputs.size(); ++i)
        if (r.Inputs[i].Kind == Replay::InputKind::Leave && i + 1 != r.Inputs.size())
            throw Error("a leave that is not the last input");
    // Compares both directions at once: a leave without the flag is as wrong as the flag without a
    // leave.
    const bool endsWithLeave = !r.Inputs.empty() && r.Inputs.back().Kind == Replay::InputKind::Leave;
    if (endsWithLeave != r.Outcome.Left)
        throw Error("a run entered on leaving has its leave last, and only it");
}

// --- Writing ---

class Out {
  public:
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v) { Le(v, 2); }
    void U32(std::uint32_t v) { Le(v, 4); }
    void U64(std::uint64_t v) { Le(v, 8); }
    void Varint(std::uint64_t v) {
        // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes
        // 0xAC 0x02. Values below 128 take a single byte, which is why the lists are stored as
        // small differences.
        while (v >= 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    void PutAt(std::size_t at, std::uint32_t v) {
        // Overwrites four bytes that must already be there; it does not make the vector longer.
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::vector<std::uint8_t> bytes;

  private:
    void Le(std::uint64_t v, int count) {
        // Lowest byte first, whatever the machine's own byte order, so files can move between
        // platforms.
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// k when seconds is exactly k ticks (window frames are), else none.
bool WholeTicks(float seconds, std::uint64_t& k) {
    // 0.0625 s is exactly 256 ticks and passes; 1/60 s is about 68.27 ticks and fails, so it has
    // to be stored raw. Expects a length that Check has accepted, as a negative or infinite one
    // has no tick count.
    const double ticks = static_cast<double>(seconds) * TickDivisor;
    if (ticks != std::floor(ticks)) return false;
    k = static_cast<std::uint64_t>(ticks);
    return static_cast<float>(static_cast<double>(k) / TickDivisor) == seconds;
}

// The whole-tick length most frames have (the display's refresh, for a window): lengths are
// written as steps from it. 0 when no frame lasts whole ticks.
std::uint64_t UsualTicks(const std::vector<float>& frames) {
    // One counter for each possible length from 0 to MaxTicks. The index is in range only because
    // Check has already refused longer frames.
    std::vector<std::uint32_t> seen(MaxTicks + 1, 0);
    std::uint64_t usual = 0;
    for (float seconds : frames) {
        std::uint64_t k = 0;
        // A length takes over only when its count gets ahead, so on a tie the earlier leader
        // stays: 256, 257 gives 256, and one more 257 changes it.
        if (WholeTicks(seconds, k) && ++seen[k] > seen[usual]) usual = k;
    }
    return usual;
}

std::uint64_t ZigZag(std::int64_t v) {
    // Folds the sign into the lowest bit so that small steps either way stay small: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    return v >= 0 ? 2 * static_cast<std::uint64_t>(v) : 2 * static_cast<std::uint64_t>(-v) - 1;
}

// Frame lengths, format 2: the usual length in ticks, then a code a frame: SameFrame for the
// length of the frame before, FirstStep + the zigzag step from the usual length for whole
// ticks, or RawFrame and the f32. A window's frames lie within a few ticks of its refresh, so
// each takes a byte that zlib packs to about the bits of their spread; a headless run's equal
// frames are one byte repeated, which packs to next to nothing.
void WriteFrames(Out& out, const std::vector<float>& frames) {
    // Frames of 256, 256, 257 and 255 ticks have the usual length 256 and get the codes 2, 1, 4
    // and 3: no step, same as before, one up, one down.
    const std::uint64_t usual = UsualTicks(frames);
    out.Varint(usual);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const float seconds = frames[i];
        std::uint64_t k = 0;
        // Tested first, so a repeated length that is not whole ticks costs one byte and not five.
        // Comparing bits means the reader's copy of the previous frame is exact.
        if (i > 0 && Bits<std::uint32_t>(seconds) == Bits<std::uint32_t>(frames[i - 1])) {
            out.Varint(SameFrame);
        } else if (WholeTicks(seconds, k)) {
            out.Varint(FirstStep + ZigZag(static_cast<std::int64_t>(k) - static_cast<std::int64_t>(usual)));
        } else {
            out.Varint(RawFrame);
            out.U32(Bits<std::uint32_t>(seconds));
        }
    }
}

std::vector<std::uint8_t> Body(const Replay& r) {
    Out out;
    WriteFrames(out, r.Frames);
    out.Varint(r.Inputs.size());
    std::uint32_t last = 0;
    for (const Replay::Input& in : r.Inputs) {
        // The distance from the input before: frames 10, 10 and 25 are written as 10, 0 and 15.
        // The subtraction is unsigned, so it relies on Check having refused inputs out of order.
        out.Varint(in.Frame - last);
        last = in.Frame;
        // Kind in the low four bits, stage in the high four: Resume (3) at stage number 2 is 0x23.
        out.U8(static_cast<std::uint8_t>(static_cast<unsigned>(in.Kind) |
                                         (static_cast<unsigned>(in.Stage) << 4)));
    }
    // Format 2: a score mark's value as the zigzag step from the score before (the points of one
    // item or wall, a handful of distinct steps), a death's as 0.
    out.Varint(r.Marks.size());
    // Marks count their frames from 0 again, independent of the inputs.
    last = 0;
    std::int64_t score = 0;
    for (const Replay::Mark& mark : r.Marks) {
        out.Varint(mark.Frame - last);
        last = mark.Frame;
        out.U8(static_cast<std::uint8_t>(mark.Kind));
        if (mark.Kind == Replay::MarkKind::Died) {
            out.Varint(static_cast<std::uint32_t>(mark.Value));
            // A death leaves the running score alone; ReadBody does the same, and the two must
            // agree or the later scores would be decoded wrongly.
            continue;
        }
        // Scores of 10 and then 25 are steps of 10 and 15, written as 20 and 30.
        out.Varint(ZigZag(mark.Value - score));
        score = mark.Value;
    }
    // A member is not moved on return by itself; without std::move the whole body would be copied.
    return std::move(out.bytes);
}

// --- Reading ---

class In {
  public:
    // Keeps a view and not a copy, so the bytes must outlive the reader. The part's name only
    // serves the error messages.
    In(std::span<const std::uint8_t> bytes, const char* part) : Bytes_(bytes), Part_(part) {}
    std::uint8_t U8() { return Take(1)[0]; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Le(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Le(4)); }
    std::uint64_t U64() { return Le(8); }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // Reads at most ten bytes, with shifts from 0 to 63. For 0xAC 0x02 it adds 44 and 2 << 7,
        // which gives 300 again.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = U8();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        throw Error(std::string("a number in the ") + Part_ + " runs on past 64 bits");
    }
    std::span<const std::uint8_t> Take(std::size_t count) {
        // Compared with what is left and not as At_ + count, because a huge count could wrap that
        // sum. At_ never passes the end, so the subtraction cannot wrap.
        if (count > Bytes_.size() - At_) throw Error(std::string("the ") + Part_ + " ends early");
        const auto part = Bytes_.subspan(At_, count);
        At_ += count;
        return part;
    }
    bool AtEnd() const { return At_ == Bytes_.size(); }
    std::size_t Left() const { return Bytes_.size() - At_; }

  private:
    std::uint64_t Le(int count) {
        const auto b = Take(static_cast<std::size_t>(count));
        std::uint64_t v = 0;
        for (int i = 0; i < count; ++i)
            v |= static_cast<std::uint64_t>(b[static_cast<std::size_t>(i)]) << (8 * i);
        return v;
    }
    std::span<const std::uint8_t> Bytes_;
    std::size_t At_ = 0;
    const char* Part_;
};

bool GoodFrame(float seconds) {
    return std::isfinite(seconds) && seconds >= 0.0f && seconds <= ReplayFile::LongestFrame;
}

std::uint32_t FrameAfter(std::uint32_t last, std::uint64_t delta, std::uint32_t frames, const char* what) {
    const std::uint64_t frame = static_cast<std::uint64_t>(last) + delta;
    // A difference of 0 is fine, as several entries may share a frame. With 100 frames, 10 after
    // frame 90 is refused: the last valid number is 99.
    if (frame >= frames) throw Error(std::string("an ") + what + " comes after the last frame");
    return static_cast<std::uint32_t>(frame);
}

// The same conversion WholeTicks tests against, so a length written as ticks comes back as the
// same value.
float FromTicks(std::uint64_t k) { return static_cast<float>(static_cast<double>(k) / TickDivisor); }

float CheckedFrame(float seconds) {
    if (!GoodFrame(seconds)) throw Error("a frame length is not from 0 to 0.1 s");
    return seconds;
}

// Format 1: each run's count, then 2k for k ticks or 1 and the raw f32.
void ReadFramesV1(In& in, Replay& r, std::uint32_t frames) {
    // A count of 3 with code 512 stands for three frames of 256 ticks, 0.0625 s each. Odd codes
    // other than 1 have no meaning and are refused.
    const std::uint64_t runs = in.Varint();
    if (runs > frames) throw Error("more runs of frame lengths than frames");
    r.Frames.reserve(frames);
    for (std::uint64_t i = 0; i < runs; ++i) {
        const std::uint64_t count = in.Varint();
        // Frames never holds more than frames entries here, so the subtraction cannot wrap, and an
        // oversized run is refused before it is inserted.
        if (count == 0 || count > frames - r.Frames.size())
            throw Error("the frame lengths do not add up to the frame count");
        const std::uint64_t code = in.Varint();
        float seconds = 0.0f;
        if (code == 1)
            seconds = Bits<float>(in.U32());
        else if (code % 2 == 0 && code / 2 <= TickDivisor)
            seconds = FromTicks(code / 2);
        else
            throw Error("a frame length is not a length");
        // The test on the code lets up to 4096 ticks through, a whole second; CheckedFrame narrows
        // that to the permitted range.
        r.Frames.insert(r.Frames.end(), count, CheckedFrame(seconds));
    }
}

std::int64_t UnZigZag(std::uint64_t v) {
    // Halves and rounds up without adding first, so the largest codes do not wrap: 3 gives 2 and,
    // being odd, -2; 4 gives 2.
    const auto size = static_cast<std::int64_t>(v / 2 + v % 2);
    return v % 2 ? -size : size;
}

// Format 2 (WriteFrames).
void ReadFramesV2(In& in, Replay& r, std::uint32_t frames) {
    const std::uint64_t usual = in.Varint();
    if (usual > MaxTicks) throw Error("the usual frame length is over 0.1 s");
    // Each frame takes a byte at least: a claim the body cannot hold is refused before room is made.
    if (frames > in.Left()) throw Error("the body ends early");
    r.Frames.reserve(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const std::uint64_t code = in.Varint();
        if (code == RawFrame) {
            r.Frames.push_back(CheckedFrame(Bits<float>(in.U32())));
        } else if (code == SameFrame) {
            // There is nothing to repeat yet, and back() on an empty vector is undefined.
            if (i == 0) throw Error("the first frame's length is that of the frame before");
            r.Frames.push_back(r.Frames.back());
        } else {
            // Codes 0 and 1 are dealt with above, so this cannot go below zero.
            const std::uint64_t step = code - FirstStep;
            // Bounding the step first keeps the signed sum below small. No real step is longer
            // than MaxTicks either way, and its zigzag form is at most twice that.
            if (step > 2 * MaxTicks) throw Error("a frame length is not from 0 to 0.1 s");
            const std::int64_t k = static_cast<std::int64_t>(usual) + UnZigZag(step);
            if (k < 0 || static_cast<std::uint64_t>(k) > MaxTicks)
                throw Error("a frame length is not from 0 to 0.1 s");
            r.Frames.push_back(FromTicks(static_cast<std::uint64_t>(k)));
        }
    }
}

void ReadBody(In& in, Replay& r, std::uint32_t frames, std::uint16_t version) {
    const int kinds = version == 1 ? InputKindCountOfFormat1 : InputKindCount;
    if (version == 1)
        ReadFramesV1(in, r, frames);
    else
        ReadFramesV2(in, r, frames);
    // Matters for format 1, whose runs may stop short of the stated count; format 2 adds exactly
    // one length per turn of its loop.
    if (r.Frames.size() != frames) throw Error("the frame lengths do not add up to the frame count");
    const std::uint64_t inputs = in.Varint();
    // Limits the list by the frame count before the loop, so a made-up count cannot make it grow
    // without bound.
    if (inputs > MaxInputsFor(frames)) throw Error("more inputs than frames can hold");
    std::uint32_t last = 0;
    for (std::uint64_t i = 0; i < inputs; ++i) {
        Replay::Input input;
        input.Frame = last = FrameAfter(last, in.Varint(), frames, "input");
        const std::uint8_t code = in.U8();
        // Both halves are tested before the casts, so no value without a name gets into the enums.
        // For format 1, kinds excludes Leave.
        if ((code & 0x0f) >= kinds || (code >> 4) >= StageCount) throw Error("an input of an unknown kind");
        input.Kind = static_cast<Replay::InputKind>(code & 0x0f);
        input.Stage = static_cast<ZEngine::Time::Stage>(code >> 4);
        r.Inputs.push_back(input);
    }
    const std::uint64_t marks = in.Varint();
    if (marks > MaxInputsFor(frames)) throw Error("more marks than frames can hold");
    last = 0;
    std::int64_t score = 0;
    for (std::uint64_t i = 0; i < marks; ++i) {
        Replay::Mark mark;
        mark.Frame = last = FrameAfter(last, in.Varint(), frames, "mark");
        const std::uint8_t kind = in.U8();
        if (kind >= MarkKindCount) throw Error("a mark of an unknown kind");
        mark.Kind = static_cast<Replay::MarkKind>(kind);
        const std::uint64_t code = in.Varint();
        // Format 1 holds every value whole; format 2 a score's as its step from the score before.
        const bool stepped = version > 1 && mark.Kind == Replay::MarkKind::Score;
        // The largest step between two scores, 0x7fffffff, has the zigzag form 0xfffffffe, so
        // every genuine step passes and the 64-bit sum below cannot overflow.
        if (stepped && code > 0xffffffffu) throw Error("a mark's value is out of range");
        const std::int64_t value = stepped ? score + UnZigZag(code) : static_cast<std::int64_t>(code);
        // Also catches a whole value too large for 64 signed bits, which the cast has made
        // negative.
        if (value < 0 || value > 0x7fffffff) throw Error("a mark's value is out of range");
        mark.Value = static_cast<std::int32_t>(value);
        if (stepped) score = value;
        r.Marks.push_back(mark);
    }
    if (!in.AtEnd()) throw Error("the body has bytes after its last list");
    CheckLeave(r);
}

}  // namespace

// Holds a replay to the same limits the reading side enforces, so that Write does not produce a
// file Read would turn down for its size, order or lengths.
void ReplayFile::Check(const Replay& r) {
    if (r.Frames.size() > MaxFrames)
        throw Error("a replay holds at most " + std::to_string(MaxFrames) + " frames");
    if (r.Player.size() > MaxPlayerName) throw Error("a player's name takes at most 32 bytes");
    for (float seconds : r.Frames)
        if (!GoodFrame(seconds)) throw Error("a frame length is not from 0 to 0.1 s");
    // The cast loses nothing, as the count was compared with MaxFrames above.
    const auto frames = static_cast<std::uint32_t>(r.Frames.size());
    std::uint32_t last = 0;
    for (const Replay::Input& in : r.Inputs) {
        if (in.Frame < last || in.Frame >= frames) throw Error("inputs out of order or after the last frame");
        last = in.Frame;
    }
    last = 0;
    for (const Replay::Mark& mark : r.Marks) {
        if (mark.Frame < last || mark.Frame >= frames || mark.Value < 0)
            throw Error("marks out of order or after the last frame");
        last = mark.Frame;
    }
    if (r.Inputs.size() > MaxInputsFor(frames) || r.Marks.size() > MaxInputsFor(frames))
        throw Error("more inputs or marks than frames can hold");
    CheckLeave(r);
}

std::vector<std::uint8_t> ReplayFile::Write(const Replay& r) {
    Check(r);
    const std::vector<std::uint8_t> body = Body(r);
    // The worst size zlib may need. compress2 replaces it with the size actually used, and the
    // buffer is then cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, body.data(), static_cast<uLong>(body.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw Error("the replay could not be compressed");
    packed.resize(packedSize);

    Out out;
    for (std::uint8_t b : Magic) out.U8(b);
    out.U16(FormatVersion);
    // These three fields hold their place until the values are known; they sit at bytes 6, 8 and
    // 12, the offsets used further down.
    out.U16(0);  // header length, filled in below
    out.U32(0);  // file length
    out.U32(0);  // CRC
    out.U64(r.RulesVersion);
    out.U32(r.Seed);
    out.U32(r.Day);
    out.U8(
        static_cast<std::uint8_t>((r.BeginsAtOnce ? FlagBeginsAtOnce : 0) | (r.Outcome.Left ? FlagLeft : 0)));
    // One byte is enough, since Check allows a name of at most 32 bytes.
    out.U8(static_cast<std::uint8_t>(r.Player.size()));
    for (char c : r.Player) out.U8(static_cast<std::uint8_t>(c));
    out.U32(static_cast<std::uint32_t>(r.Frames.size()));
    out.U32(static_cast<std::uint32_t>(r.Outcome.Score));
    out.U32(static_cast<std::uint32_t>(r.Outcome.Level));
    out.U32(static_cast<std::uint32_t>(r.Outcome.Walls));
    out.U64(Bits<std::uint64_t>(r.Outcome.Seconds));
    // The size before compression, which Read needs to make room for the unpacked body.
    out.U32(static_cast<std::uint32_t>(body.size()));
    // Taken before the body is appended. The fields come to 62 bytes plus the name, so 68 for
    // "person".
    const std::size_t headerLength = out.bytes.size();
    out.bytes.insert(out.bytes.end(), packed.begin(), packed.end());
    out.bytes[6] = static_cast<std::uint8_t>(headerLength);
    out.bytes[7] = static_cast<std::uint8_t>(headerLength >> 8);
    out.PutAt(8, static_cast<std::uint32_t>(out.bytes.size()));
    // Computed once everything from byte 16 on is in place. The size and header length lie before
    // that point, so the checksum does not cover them and ReadHeader tests them separately.
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), out.bytes.data() + CrcEnd, static_cast<uInt>(out.bytes.size() - CrcEnd));
    out.PutAt(12, static_cast<std::uint32_t>(crc));
    return std::move(out.bytes);
}

namespace {

struct Header {
    Replay replay;  // everything but the body's lists
    std::uint16_t version = 0;
    std::uint32_t frames = 0;
    std::uint32_t bodyLength = 0;
    std::span<const std::uint8_t> packed;
};

Header ReadHeader(std::span<const std::uint8_t> bytes) {
    // The size is tested first, so that memcmp has four bytes to read.
    if (bytes.size() < FixedHeader || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0)
        throw Error("not a replay file");
    In fixed(bytes.subspan(4, FixedHeader - 4), "header");
    const std::uint16_t version = fixed.U16();
    // Decided before any later field is used, as a newer format may arrange them differently.
    if (version > ReplayFile::FormatVersion)
        throw Error("a replay of format " + std::to_string(version) + ", newer than this build reads (" +
                    std::to_string(ReplayFile::FormatVersion) + ")");
    if (version == 0) throw Error("a replay of unknown format 0");
    const std::uint16_t headerLength = fixed.U16();
    const std::uint32_t stated = fixed.U32();
    const std::uint32_t crc = fixed.U32();
    if (stated > ReplayFile::MaxFileBytes) throw Error("the replay states a size over 16 MB");
    if (bytes.size() < stated)
        throw Error("the replay is truncated: " + std::to_string(bytes.size()) + " of " +
                    std::to_string(stated) + " bytes");
    if (bytes.size() > stated) throw Error("the replay has bytes after its stated size");
    // This ties FixedHeader <= headerLength <= stated together; the checksum's length and the two
    // subspans below rely on it to stay within the bytes.
    if (headerLength < FixedHeader || headerLength > stated)
        throw Error("the replay's header length is wrong");
    const uLong actual =
        crc32(crc32(0L, Z_NULL, 0), bytes.data() + CrcEnd, static_cast<uInt>(stated - CrcEnd));
    if (actual != crc) throw Error("the replay is damaged: its checksum does not match");

    Header h;
    h.version = version;
    In in(bytes.subspan(FixedHeader, headerLength - FixedHeader), "header");
    Replay& r = h.replay;
    r.RulesVersion = in.U64();
    r.Seed = in.U32();
    r.Day = in.U32();
    h.version = version;
    const std::uint8_t flags = in.U8();
    // The known flags are the lowest bits, so one comparison finds any other: 3 is valid in format
    // 2 but refused in format 1, where only 0 and 1 exist.
    if (flags > (version == 1 ? FlagBeginsAtOnce : FlagBeginsAtOnce | FlagLeft))
        throw Error("the replay has unknown flags");
    r.BeginsAtOnce = flags & FlagBeginsAtOnce;
    r.Outcome.Left = flags & FlagLeft;
    const std::uint8_t nameLength = in.U8();
    if (nameLength > ReplayFile::MaxPlayerName) throw Error("the replay's player name is too long");
    const auto name = in.Take(nameLength);
    r.Player.assign(name.begin(), name.end());
    h.frames = in.U32();
    // Checked here because ReadFramesV1 reserves room for this many lengths at once.
    if (h.frames > ReplayFile::MaxFrames)
        throw Error("the replay states " + std::to_string(h.frames) + " frames, more than the " +
                    std::to_string(ReplayFile::MaxFrames) + " a replay may hold");
    r.Outcome.Score = static_cast<std::int32_t>(in.U32());
    r.Outcome.Level = static_cast<std::int32_t>(in.U32());
    r.Outcome.Walls = static_cast<std::int32_t>(in.U32());
    r.Outcome.Seconds = Bits<double>(in.U64());
    h.bodyLength = in.U32();
    if (h.bodyLength > ReplayFile::MaxBodyBytes) throw Error("the replay's body states a size over 32 MB");
    // The fields must use up the stated header exactly; leftover bytes mean the length and the
    // contents disagree.
    if (!in.AtEnd()) throw Error("the replay's header length is wrong");
    // A view into the caller's bytes, which must stay alive until the body is unpacked.
    h.packed = bytes.subspan(headerLength);
    return h;
}

}  // namespace

std::uint32_t ReplayFile::StatedFrames(std::span<const std::uint8_t> bytes) {
    // Runs all the header's checks, checksum included, and throws as Read does, but does not
    // decompress the body.
    return ReadHeader(bytes).frames;
}

Replay ReplayFile::Read(std::span<const std::uint8_t> bytes) {
    Header h = ReadHeader(bytes);
    // ReadHeader has already held this size to MaxBodyBytes, so the allocation has an upper limit.
    std::vector<std::uint8_t> body(h.bodyLength);
    uLongf length = h.bodyLength;
    const int status = uncompress(body.data(), &length, h.packed.data(), static_cast<uLong>(h.packed.size()));
    // A stream that unpacks to fewer bytes than stated still returns Z_OK, so the length is
    // compared as well; one that needs more room fails by its status.
    if (status != Z_OK || length != h.bodyLength) throw Error("the replay's body is damaged");
    In in(body, "body");
    ReadBody(in, h.replay, h.frames, h.version);
    return std::move(h.replay);
}

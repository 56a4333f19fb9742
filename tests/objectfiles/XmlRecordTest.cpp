/*
 * Fixes the XML form of a record from both sides: the exact bytes the writer emits, and which
 * documents the reader takes or refuses. Writer tests compare whole strings, so a changed space,
 * line ending or member order fails them. Reader tests go through ReadText and compare whole
 * records, which makes a member that was skipped or half read show up. On both sides, text or
 * documents that cannot be handled must end in ObjectFileError.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "TestRecords.h"
#include "objectfiles/ObjectFileError.h"
#include "objectfiles/XmlRecordReader.h"
#include "objectfiles/XmlRecordWriter.h"

using Orvane::ObjectFileError;
using Orvane::XmlRecordReader;
using Orvane::XmlRecordWriter;

namespace {

// Starts with the UTF-8 byte order mark and leaves the root tag open, so each expected document
// appends its members and "</Sample>". The last hex escape ends at '<', which is no hex digit.
const std::string Head =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<Sample xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n";

template <class T>
T ReadText(std::string_view document) {
    // The length travels with the pointer, so NUL bytes inside a document, as in UTF-16 input,
    // reach the reader instead of ending it.
    return XmlRecordReader::Read<T>(reinterpret_cast<const std::uint8_t*>(document.data()), document.size());
}

// In element text &, < and > are escaped while both kinds of quote stay as they are. Big is beyond
// 32 bits here and Small is the largest 16-bit value, so a narrowed type would show. No line
// ending follows the closing root tag.
TEST(XmlRecordWriter, WritesThePlatformLayoutByteForByte) {
    const std::string expected = Head +
                                 "  <Count>-42</Count>\r\n"
                                 "  <Flag>true</Flag>\r\n"
                                 "  <Name>Tacos &amp; &lt;walls&gt; \"quoted\" 'single'</Name>\r\n"
                                 "  <Note>caf\xC3\xA9 \xF0\x9F\x8C\xAE</Note>\r\n"
                                 "  <Big>-9000000000</Big>\r\n"
                                 "  <Small>65535</Small>\r\n"
                                 "  <Rows>\r\n"
                                 "    <Row>\r\n"
                                 "      <Level>2</Level>\r\n"
                                 "      <Score>300</Score>\r\n"
                                 "    </Row>\r\n"
                                 "    <Row>\r\n"
                                 "      <Level>1</Level>\r\n"
                                 "      <Score>50</Score>\r\n"
                                 "    </Row>\r\n"
                                 "  </Rows>\r\n"
                                 "  <Home>\r\n"
                                 "    <City>Oaxaca</City>\r\n"
                                 "  </Home>\r\n"
                                 "</Sample>";
    EXPECT_EQ(XmlRecordWriter::Write(FullSample()), expected);
}

// A null Note gets no element at all, but an empty list and an empty string still get a short one;
// that difference lets null and empty be told apart on reading.
TEST(XmlRecordWriter, LeavesOutNullsAndShortensEmptyElements) {
    const std::string expected = Head +
                                 "  <Count>7</Count>\r\n"
                                 "  <Flag>false</Flag>\r\n"
                                 "  <Name>unnamed</Name>\r\n"
                                 "  <Big>0</Big>\r\n"
                                 "  <Small>0</Small>\r\n"
                                 "  <Rows />\r\n"
                                 "  <Home>\r\n"
                                 "    <City />\r\n"
                                 "  </Home>\r\n"
                                 "</Sample>";
    EXPECT_EQ(XmlRecordWriter::Write(Sample{}), expected);
    // Head cannot be reused here: a record without members closes its root tag in place.
    EXPECT_EQ(XmlRecordWriter::Write(Empty{}),
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<Empty xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" />");
}

TEST(XmlRecordWriter, RefusesTextXmlCannotCarry) {
    // In turn: a control character, a NUL inside the text, bytes that UTF-8 does not use, a
    // two-byte letter cut in half, and the encoded surrogate U+D800. The length 5 keeps the NUL
    // and the x after it; without it the string would end at "nul".
    for (const std::string& bad : {std::string("bell\x07"), std::string("nul\0x", 5), std::string("\xFF\xFE"),
                                   std::string("half \xC3"), std::string("surrogate \xED\xA0\x80")}) {
        Sample s;
        s.Name = bad;
        EXPECT_THROW(XmlRecordWriter::Write(s), ObjectFileError) << bad;
        // A fresh record leaves Name valid, so the throw can come from Note alone.
        Sample n;
        n.Note = bad;
        EXPECT_THROW(XmlRecordWriter::Write(n), ObjectFileError) << bad;
    }
}

// Each text is one that XML handling easily alters: blanks that look like indentation, "]]>" and
// markup, and carriage returns, which a conforming parser turns into line feeds when they stand in
// the document literally. The empty string must also come back in Note as empty, not as null.
TEST(XmlRecordReader, ReadsBackEveryTextExactly) {
    for (const std::string& text :
         {std::string(), std::string("   "), std::string(" padded\t"), std::string("line\nbreak"),
          std::string("cr\r\nlf and lone\r"), std::string("]]> & <![CDATA[ x"),
          std::string("\xE6\x97\xA5\xE6\x9C\xAC")}) {
        Sample s = FullSample();
        s.Name = text;
        s.Note = text;
        EXPECT_EQ(ReadText<Sample>(XmlRecordWriter::Write(s)), s) << text;
    }
}

TEST(XmlRecordReader, AcceptsWhatOtherWritersProduce) {
    const std::string body =
        "<Count>-42</Count><Flag>true</Flag><Name>n</Name><Note>x</Note><Big>5</Big><Small>9</Small>"
        "<Rows><Row><Level>2</Level><Score>300</Score></Row></Rows><Home><City>c</City></Home>";
    // Every member here differs from its default, except that this relies on no member being left
    // out of the body, so one the reader missed would fail the comparison.
    Sample expected;
    expected.Count = -42, expected.Flag = true, expected.Name = "n", expected.Note = "x", expected.Big = 5,
    expected.Small = 9, expected.Rows = {{2, 300}}, expected.Home.City = "c";
    const std::string xsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    const std::string xsd = "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
    struct Case {
        const char* name;
        std::string document;
    };
    // The first cases vary only what surrounds the members. The last one varies the values too: 1
    // for true, "+2", spaces around 5, and CDATA for plain text. Its <Other/> inside Rows must not
    // turn into a row, and <Extra> has to be skipped along with its child.
    const Case cases[] = {
        {"no mark",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Sample " + xsi + " " + xsd + ">" + body + "</Sample>"},
        {"no encoding attribute",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?><Sample " + xsi + " " + xsd + ">" + body + "</Sample>"},
        {"no declaration", "<Sample>" + body + "</Sample>"},
        {"xsd first", "<?xml version=\"1.0\"?>\r\n<Sample " + xsd + " " + xsi + ">" + body + "</Sample>"},
        {"indented with LF",
         "<Sample>\n  <Count>-42</Count>\n  <Flag>true</Flag>\n  <Name>n</Name>\n  <Note>x</Note>\n"
         "  <Big>5</Big>\n  <Small>9</Small>\n  <Rows>\n    <Row>\n      <Level>2</Level>\n"
         "      <Score>300</Score>\n    </Row>\n  </Rows>\n  <Home>\n    <City>c</City>\n"
         "  </Home>\n</Sample>\n"},
        {"members reordered, unknown ones and comments",
         "<Sample><!-- saved --><Home><City>c</City></Home><Extra><Deep/></Extra><Small>9</Small><Big> 5 "
         "</Big>"
         "<Rows><Other/><Row><Score>300</Score><Level>+2</Level></Row></Rows><Note><![CDATA[x]]></Note>"
         "<Name>n</Name><Flag>1</Flag><Count>-42</Count></Sample>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadText<Sample>(c.document), expected);
    }
}

TEST(XmlRecordReader, ReadsUtf16WithItsMark) {
    const std::string utf8 = "<Access><Token>\xC3\xA9t\xC3\xA9</Token></Access>";
    std::string utf16 = "\xFF\xFE";
    // Little-endian UTF-16 puts the low byte first, so '<' becomes 3C 00. The braces append both
    // bytes, the NUL included.
    for (unsigned char c : std::string("<Access><Token>")) utf16 += {static_cast<char>(c), '\0'};
    utf16 += std::string("\xE9\0t\0\xE9\0", 6);
    for (unsigned char c : std::string("</Token></Access>")) utf16 += {static_cast<char>(c), '\0'};
    EXPECT_EQ(ReadText<Access>(utf16).Token, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(ReadText<Access>(utf8).Token, "\xC3\xA9t\xC3\xA9");
}

TEST(XmlRecordReader, MembersMissingFromTheDocumentKeepTheirDefaults) {
    const Sample read = ReadText<Sample>("<Sample><Name>only</Name></Sample>");
    Sample expected;
    expected.Name = "only";
    EXPECT_EQ(read, expected);
    EXPECT_EQ(ReadText<Access>("<Access><UserId>12</UserId></Access>"), (Access{{}, {}, "12", {}}));
    EXPECT_TRUE(ReadText<Sample>("<Sample><Rows /></Sample>").Rows.empty());
}

TEST(XmlRecordReader, RejectsDocumentsThatDoNotHoldTheRecord) {
    struct Case {
        const char* name;
        std::string document;
    };
    // The numeric cases lie one step outside the range: 2147483648 and -2147483649 for 32 bits,
    // 65536 for 16. With two roots or trailing text the record itself is complete, so the reader
    // has to look past its end tag. In "\xC3(" the first byte announces a two-byte letter, and '('
    // cannot continue it.
    const Case cases[] = {
        {"empty", ""},
        {"only a declaration", "<?xml version=\"1.0\"?>"},
        {"not xml", "Scores: 300"},
        {"unclosed", "<Sample><Count>1</Count>"},
        {"mismatched", "<Sample><Count>1</Name></Sample>"},
        {"wrong root", "<Scores><Count>1</Count></Scores>"},
        {"root in a prefix", "<x:Sample xmlns:x=\"urn:x\"/>"},
        {"two roots", "<Sample/><Sample/>"},
        {"text after the root", "<Sample/>trailing"},
        {"word for a number", "<Sample><Count>many</Count></Sample>"},
        {"empty number", "<Sample><Count /></Sample>"},
        {"fraction", "<Sample><Count>1.5</Count></Sample>"},
        {"lone sign", "<Sample><Count>-</Count></Sample>"},
        {"too large for 32 bits", "<Sample><Count>2147483648</Count></Sample>"},
        {"too small for 32 bits", "<Sample><Count>-2147483649</Count></Sample>"},
        {"negative unsigned", "<Sample><Small>-1</Small></Sample>"},
        {"too large for 16 bits", "<Sample><Small>65536</Small></Sample>"},
        {"bad flag", "<Sample><Flag>yes</Flag></Sample>"},
        {"bad nested number", "<Sample><Rows><Row><Level>two</Level></Row></Rows></Sample>"},
        {"forbidden character reference", "<Sample><Name>&#x1;</Name></Sample>"},
        {"invalid utf-8", "<Sample><Name>\xC3(</Name></Sample>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ReadText<Sample>(c.document), ObjectFileError);
    }
}

// Just the offending name is looked for, the root found or the member at fault, which leaves the
// wording of the messages free.
TEST(XmlRecordReader, NamesTheFaultInItsMessage) {
    try {
        ReadText<Sample>("<Scores/>");
        FAIL() << "no error";
    } catch (const ObjectFileError& e) {
        EXPECT_NE(std::string(e.what()).find("<Scores>"), std::string::npos) << e.what();
    }
    try {
        ReadText<Sample>("<Sample><Count>many</Count></Sample>");
        FAIL() << "no error";
    } catch (const ObjectFileError& e) {
        EXPECT_NE(std::string(e.what()).find("Count"), std::string::npos) << e.what();
    }
}

// The counterpart of the out-of-range cases above. -2147483648 also catches a parser that reads
// the digits into a 32-bit int before applying the sign, since 2147483648 does not fit.
TEST(XmlRecordReader, TakesTheExtremesOfEachIntegerType) {
    const Sample read = ReadText<Sample>(
        "<Sample><Count>-2147483648</Count><Big>9223372036854775807</Big><Small>65535</Small></Sample>");
    EXPECT_EQ(read.Count, INT32_MIN);
    EXPECT_EQ(read.Big, INT64_MAX);
    EXPECT_EQ(read.Small, 65535);
}

}  // namespace

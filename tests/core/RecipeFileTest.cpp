// SPDX-License-Identifier: MIT
#include "core/RecipeFile.h"

#include "core/Exceptions.h"
#include "core/TMemorySource.h"
#include "tests/support/PngChunk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace {

// Checks that a picture's recipe (its start values, ticks and options) is found in each supported
// format, and that damaged or unreadable input ends in a short, exact message. Small builders
// assemble pictures byte by byte in memory, with filler in place of real image data, and Read
// passes them to the reader under the name "x". Later tests swap in a recording inflater to see
// what is decompressed, and use real paths to see how system errors are reported. These twelve
// values are the recipe that most of the pictures carry.
const std::string Values = "250 250 0 0 1 0.3 120 40 90 30 9.1 0.3";

// Gives the zlib stream that compressed PNG text chunks hold. The buffer starts at zlib's
// worst-case size, compress() overwrites size with the length really used, and the string is cut
// to that, so no padding follows the stream.
std::string Compressed(const std::string& text) {
    uLongf size = compressBound(text.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(text.data()), text.size());
    out.resize(size);
    return out;
}

// The eight bytes that open every PNG.
const std::string Signature = "\x89PNG\r\n\x1a\n";
// Thirteen bytes is the length PNG prescribes for IHDR. The contents are filler, as the recipe
// does not depend on the picture's size or colour type.
const std::string Header = PngChunk("IHDR", std::string(13, '\1'));
const std::string Image = PngChunk("IDAT", std::string(100, 'x'));
const std::string End = PngChunk("IEND", "");

// A tEXt chunk is the keyword, one zero byte, then the text. Adding the zero as a char keeps it,
// where a C string would end at it.
std::string Text(const std::string& key, const std::string& text) {
    return PngChunk("tEXt", key + '\0' + text);
}

std::string Png(const std::string& chunks) {
    return Signature + Header + chunks + End;
}

// Start of image, a small APP0 segment for the reader to step over, the comments, then the start
// of scan, after which image data follows. The explicit count of 6 keeps the zero byte inside the
// segment.
std::string Jpeg(const std::string& comments) {
    return "\xff\xd8" + std::string("\xff\xe0\x00\x04\x01\x02", 6) + comments + "\xff\xda" +
           "image data";
}

std::string Comment(const std::string& text) {
    // A JPEG segment's length counts its own two bytes but not the marker, and is stored high byte
    // first: a text of 300 bytes gives 302, written as 01 2E.
    const auto length = static_cast<std::uint32_t>(text.size() + 2);
    return std::string("\xff\xfe") + static_cast<char>(length >> 8U) +
           static_cast<char>(length & 0xffU) + text;
}

TPictureRecipe Read(const std::string& bytes) {
    TMemorySource source(bytes);
    return ReadRecipe(source, "x");
}

// Every way the two programs and Qt write a recipe, and what a reader may meet instead.
TEST(RecipeFile, ReadsTheRecipeOfEveryPictureWithoutItsImage) {
    // In the zTXt row the two zeros are the keyword's end and the compression method. In the iTXt
    // rows the keyword's end is followed by the compression flag, the method, and the language and
    // translated keyword, each ended by a zero. The second of two recipes holds a single value,
    // which would be refused if it were used. The 5000-byte comment shows that the length limit
    // does not apply to texts that are passed over.
    const struct {
        const char* What = "";
        std::string Bytes;
        std::optional<std::uint64_t> Ticks;
        std::string Options;
    } cases[] = {
        {"tEXt", Png(Text("Orbilux Ticks", "2000") + Text("Orbilux Values", Values) + Image), 2000,
         ""},
        {"after the image", Png(Image + Text("Orbilux Values", Values)), std::nullopt, ""},
        {"zTXt",
         Png(PngChunk("zTXt", "Orbilux Values" + std::string(2, '\0') + Compressed(Values)) +
             Text("Orbilux Options", "--scale 4")),
         std::nullopt, "--scale 4"},
        {"iTXt, compressed",
         Png(PngChunk("iTXt",
                      "Orbilux Values" + std::string("\0\1\0en\0\0", 7) + Compressed(Values))),
         std::nullopt, ""},
        {"iTXt", Png(PngChunk("iTXt", "Orbilux Values" + std::string("\0\0\0\0\0", 5) + Values)),
         std::nullopt, ""},
        {"the first of two", Png(Text("Orbilux Values", Values) + Text("Orbilux Values", "1")),
         std::nullopt, ""},
        {"other texts passed over",
         Png(Text("Comment", std::string(5000, 'c')) + Text("Orbilux Values", Values)),
         std::nullopt, ""},
        {"a JPEG's comments",
         Jpeg(Comment("Orbilux Ticks: 7") + Comment("Orbilux Values: " + Values) +
              Comment("Software: Orbilux 1.0.0")),
         7, ""},
        {"an SVG's description",
         "<?xml version=\"1.0\"?>\n<svg>\n<title>Orbilux trace</title>\n<desc>Orbilux 1.0.0; "
         "values " +
             Values + "; ticks 99; --smooth --color #ffb040</desc>",
         99, "--smooth --color #ffb040"},
        {"a PPM's header comments",
         "P6\n# Orbilux Ticks: 7\n# Orbilux Values: " + Values +
             "\r\n# Orbilux Options: --scale 4\n8 6\n255\n" + std::string(144, '#'),
         7, "--scale 4"},
        // Comments may stand anywhere in the header, which may be one line.
        {"a PBM's comment between its numbers",
         "P4 8 # Orbilux Values: " + Values + "\n6\n" + std::string(6, '\xff'), std::nullopt, ""},
        {"an XPM's comments",
         "/* XPM */\n/* Orbilux Values: " + Values +
             " */\n/* Orbilux Ticks: 7 */\nstatic char *dummy[]={\n\"8 6 2 1\",\n",
         7, ""},
        {"an XBM's comments after its sizes",
         "#define _width 8\n#define _height 6\n/* Orbilux Values: " + Values +
             " */\nstatic char _bits[] = {\n 0xff,0xff,0xff,0xff,0xff,0xff };\n",
         std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            const TPictureRecipe recipe = Read(c.Bytes);
            // The last of the twelve values, so the list was read through to its end.
            EXPECT_EQ(recipe.Values[11], 0.3);
            EXPECT_EQ(recipe.Ticks, c.Ticks);
            EXPECT_EQ(recipe.Options, c.Options);
        } catch (const Exception& error) {
            ADD_FAILURE() << error.Message();
        }
    }
}

// One short line of the program's own for each kind of damage, however long the damage.
TEST(RecipeFile, RefusesADamagedPictureInOneShortLine) {
    std::string badCrc = Text("Orbilux Values", Values);
    // The chunk's last byte belongs to its check sum. Flipping one bit there leaves length, type
    // and text intact, so only the check sum can be the reason for refusal.
    badCrc[badCrc.size() - 1] ^= 1;
    // A mebibyte of one repeated digit compresses to far less than the limit, so the excess shows
    // only while inflating.
    const std::string bomb = PngChunk("zTXt", "Orbilux Values" + std::string(2, '\0') +
                                                  Compressed(std::string(1 << 20, '1')));
    const std::string values = Text("Orbilux Values", Values);
    // The cuts are counted in bytes. Signature and IHDR take 8 + 25 = 33, so 40 ends within the
    // next chunk's length and type, while 60 leaves 19 bytes of the text chunk's data. The JPEG
    // cut at 30 leaves 18 bytes of the comment's text.
    const struct {
        const char* What = "";
        std::string Bytes;
        std::string Says;
    } cases[] = {
        {"truncated before the recipe", Png(Image).substr(0, 40),
         "the PNG is damaged: it ends before its last chunk"},
        {"truncated inside it", Png(values).substr(0, 60),
         "the PNG is damaged: it ends inside a text chunk"},
        {"a bad check sum", Png(badCrc), "the PNG is damaged: a text chunk fails its check sum"},
        {"a huge declared size", Signature + Header + BigEndian32(0xfffffff0U) + "IDAT",
         "the PNG is damaged: a chunk's length is beyond the format's limit"},
        {"a huge text", Png(Text("Orbilux Values", std::string(10000, '9'))),
         "the PNG is damaged: its 'Orbilux Values' text is longer than 4096 bytes"},
        {"a decompression bomb", Png(bomb),
         "the PNG is damaged: its 'Orbilux Values' text is longer than 4096 bytes"},
        {"a broken zTXt",
         Png(PngChunk("zTXt", "Orbilux Values" + std::string(2, '\0') + "not zlib at all")),
         "the PNG is damaged: its 'Orbilux Values' text does not decompress"},
        {"no end to a keyword", Png(PngChunk("tEXt", "Orbilux Values")),
         "the PNG is damaged: a text chunk has no end to its keyword"},
        {"a truncated JPEG", Jpeg(Comment("Orbilux Values: " + Values)).substr(0, 30),
         "the JPEG is damaged: it ends inside a comment"},
        {"no recipe", Png(Image), "the picture 'x' carries no start values"},
        // What follows a header is the image, whatever it looks like.
        {"a PGM's image", "P5 8 6 255\n# Orbilux Values: " + Values + "\n",
         "the picture 'x' carries no start values"},
        {"an XPM's data",
         "/* XPM */\nstatic char *dummy[]={\n/* Orbilux Values: " + Values + " */\n",
         "the picture 'x' carries no start values"},
        {"a huge PPM comment", "P6\n# Orbilux Values: " + std::string(5000, '9') + "\n8 6\n255\n",
         "the PPM is damaged: its 'Orbilux Values' text is longer than 4096 bytes"},
        {"bad values", Png(Text("Orbilux Values", "1 2 3")),
         "the recipe of 'x' is damaged: expected 12 start values, got 3"},
        {"not a picture", "GIF89a", "'x' is not a picture of a kind that carries a recipe"},
        {"nothing", "", "'x' is not a picture of a kind that carries a recipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            Read(c.Bytes);
            ADD_FAILURE() << "was read";
        } catch (const Exception& error) {
            // The message may carry a prefix naming the picture, and may go on after the expected
            // words.
            EXPECT_TRUE(error.Message().starts_with(c.Says) ||
                        error.Message().starts_with("cannot read the recipe of 'x': " + c.Says))
                << error.Message();
            // Inputs here run to thousands of bytes, so a message that echoed them would break
            // this bound.
            EXPECT_LT(error.Message().size(), 200U) << error.Message();
        }
    }
}

// The inflater (the browser's in the page) sees only the recipe's compressed texts of whole
// chunks that pass their check sums, is asked for no more than the reader's limit, and its
// answer is held to that limit and to its stream's end.
TEST(RecipeFile, AsksItsInflaterOnlyForTheRecipesSoundTexts) {
    // Kept apart from its chunk, because the inflater must be handed exactly these bytes, without
    // the keyword and the two zeros before them.
    const std::string recipe = Compressed(Values);
    const std::string zTXt = "Orbilux Values" + std::string(2, '\0') + recipe;
    std::string badCrc = PngChunk("zTXt", zTXt);
    badCrc[badCrc.size() - 1] ^= 1;
    const std::string comment =
        PngChunk("zTXt", "Comment" + std::string(2, '\0') + Compressed(std::string(1 << 20, 'c')));
    // The large comment comes first, so a reader that inflated texts before looking at their
    // keywords would be caught by the record of calls.
    const std::string picture = Png(comment + PngChunk("zTXt", zTXt) + Image);
    // The inflater's answer as its two fields: g++ 12 at -O3 takes a TInflatedText's string
    // inside the table for uninitialised.
    const struct {
        const char* What = "";
        std::string Bytes;
        std::string Answer; // the inflater's text
        bool AnswerEnded;   // and whether its stream ended
        std::size_t Asked;
        std::string Says; // empty: the values are read
    } cases[] = {
        {"a compressed recipe beside a compressed comment", picture, Values, true, 1, ""},
        {"a bad check sum", Png(badCrc), Values, true, 0, "a text chunk fails its check sum"},
        {"a text past the limit", picture, std::string(LongestRecipeText + 1, '1'), false, 1,
         "its 'Orbilux Values' text is longer than 4096 bytes"},
        {"a stream without its end", picture, "250", false, 1,
         "its 'Orbilux Values' text does not decompress"},
    };
    // Length is judged before the stream's end: the text of LongestRecipeText + 1 bytes also comes
    // from an unfinished stream, yet is reported as too long. The short "250" is within the limit,
    // so there the missing end decides.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> asked;
        // Stands in for the real inflater: it records what it was asked and returns the row's
        // answer whatever the input. The view is copied into a string so that the record does not
        // depend on the reader's buffer.
        const auto inflate = [&](std::string_view compressed, std::size_t limit) {
            EXPECT_EQ(limit, LongestRecipeText);
            asked.emplace_back(compressed);
            return TInflatedText{c.Answer, c.AnswerEnded};
        };
        TMemorySource source(c.Bytes);
        try {
            const TPictureRecipe read = ReadRecipe(source, "x", inflate);
            EXPECT_EQ(c.Says, "") << "was read";
            EXPECT_EQ(read.Values[11], 0.3);
        } catch (const Exception& error) {
            // An exception is right only for rows that expect a message, just as a successful read
            // is right only for those that expect none.
            EXPECT_NE(c.Says, "");
            EXPECT_NE(error.Message().find(c.Says), std::string::npos) << error.Message();
        }
        // Expects the recipe's stream as many times as the row says. The bad check sum has 0, so
        // the check sum must be verified before anything is inflated.
        EXPECT_EQ(asked, std::vector<std::string>(c.Asked, recipe));
    }
    // With an empty inflater, a picture whose recipe is compressed must still fail with the
    // program's own exception.
    TMemorySource source(picture);
    EXPECT_THROW(ReadRecipe(source, "x", TInflater{}), Exception);
}

// The system's reason, never a guess: POSIX's, with a named pipe among the files.
#if !defined(_WIN32)
TEST(RecipeFile, AFileThatCannotBeReadSaysTheSystemsReason) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("recipe-file-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string pipe = (folder / "pipe").string();
    // Opening a named pipe for reading normally waits for a writer, and none comes here, so a
    // reader that simply opened it would hang instead of reporting.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string Path;
        std::string Says;
    } cases[] = {
        {(folder / "missing.png").string(), "No such file or directory"},
        {folder.string(), "Is a directory"},
        {pipe, "it is not a regular file"},
        {(folder / "missing.png" / "x").string(), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        try {
            ReadRecipeFile(c.Path);
            ADD_FAILURE() << "was read";
        } catch (const Exception& error) {
            // The path is quoted in full, and the reason follows it with nothing after.
            EXPECT_EQ(error.Message(), "cannot read '" + c.Path + "': " + c.Says);
        }
    }
    std::filesystem::remove_all(folder);
}
#endif

} // namespace

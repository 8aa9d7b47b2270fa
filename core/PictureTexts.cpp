// SPDX-License-Identifier: MIT
#include "core/PictureTexts.h"

#include "core/Exceptions.h"
#include "core/PictureRecipe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#if ORBILUX_HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

constexpr std::string_view PngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::uint32_t LongestPngChunk = 0x7fffffffU; // the format's own limit
constexpr std::size_t LongestKeyword = 79;
// Where the renderer writes its SVG's description, and the comments of the formats of text
// or of a text header (PBM, PGM, PPM, XPM, XBM).
constexpr std::size_t TextHead = 65536;

bool IsRecipeKey(std::string_view key) {
    return key == RecipeKey::Values || key == RecipeKey::Ticks || key == RecipeKey::Options;
}

std::string ReadAll(TByteSource& source, std::size_t size) {
    std::string bytes(size, '\0');
    bytes.resize(source.Read(bytes.data(), size));
    return bytes;
}

[[noreturn]] void Damaged(std::string_view format, std::string_view what) {
    throw Exception("the " + std::string(format) + " is damaged: " + std::string(what));
}

std::uint32_t BigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (const char byte : bytes) {
        value = (value << 8U) | static_cast<unsigned char>(byte);
    }
    return value;
}

// The CRC-32 a PNG chunk carries over its type and data (ISO 3309, the reflected polynomial
// 0xEDB88320), bit by bit: a text chunk is short, and no build lacks it.
std::uint32_t PngCrc(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1U) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
    }
    return crc ^ 0xFFFFFFFFU;
}

std::string Latin1ToUtf8(std::string_view text) {
    std::string utf8;
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80U) {
            utf8 += byte;
        } else {
            utf8 += static_cast<char>(0xc0U | (code >> 6U));
            utf8 += static_cast<char>(0x80U | (code & 0x3fU));
        }
    }
    return utf8;
}

#if ORBILUX_HAVE_ZLIB
TInflatedText ZlibInflated(std::string_view compressed, std::size_t limit) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        throw Exception("cannot decompress the PNG's text");
    }
    TInflatedText inflated{std::string(limit + 1, '\0')};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(inflated.Text.data());
    stream.avail_out = static_cast<uInt>(inflated.Text.size());
    inflated.Ended = inflate(&stream, Z_FINISH) == Z_STREAM_END;
    inflated.Text.resize(inflated.Text.size() - stream.avail_out);
    inflateEnd(&stream);
    return inflated;
}
#endif

// The text of a zlib stream, refused beyond LongestRecipeText. A build without an inflater
// says it cannot read it.
std::string Inflated(std::string_view compressed, std::string_view key, const TInflater& inflate) {
    if (!inflate) {
        throw Exception("the PNG's '" + std::string(key) +
                        "' text is compressed, which this build cannot read");
    }
    TInflatedText inflated = inflate(compressed, LongestRecipeText);
    if (inflated.Text.size() > LongestRecipeText) {
        Damaged("PNG", "its '" + std::string(key) + "' text is longer than " +
                           std::to_string(LongestRecipeText) + " bytes");
    }
    if (!inflated.Ended) {
        Damaged("PNG", "its '" + std::string(key) + "' text does not decompress");
    }
    return std::move(inflated.Text);
}

// The key and text of a tEXt, zTXt or iTXt chunk's data, or an empty key for another
// chunk.
std::pair<std::string, std::string> PngText(std::string_view type, std::string_view data,
                                            const TInflater& inflate) {
    const std::size_t keyEnd = data.find('\0');
    if (keyEnd == std::string_view::npos) {
        Damaged("PNG", "a text chunk has no end to its keyword");
    }
    std::string key(data.substr(0, keyEnd));
    std::string_view rest = data.substr(keyEnd + 1);
    if (type == "tEXt") {
        return {key, Latin1ToUtf8(rest)};
    }
    if (type == "zTXt") {
        if (rest.empty() || rest[0] != 0) {
            Damaged("PNG", "its '" + key + "' text has an unknown compression");
        }
        return {key, Latin1ToUtf8(Inflated(rest.substr(1), key, inflate))};
    }
    // iTXt: the compression flag and method, the language and the translated keyword,
    // then the UTF-8 text.
    if (rest.size() < 2) {
        Damaged("PNG", "its '" + key + "' text is cut short");
    }
    const bool compressed = rest[0] != 0;
    if (compressed && rest[1] != 0) {
        Damaged("PNG", "its '" + key + "' text has an unknown compression");
    }
    rest.remove_prefix(2);
    for (int field = 0; field < 2; ++field) {
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos) {
            Damaged("PNG", "its '" + key + "' text is cut short");
        }
        rest.remove_prefix(end + 1);
    }
    return {key, compressed ? Inflated(rest, key, inflate) : std::string(rest)};
}

// The recipe's texts of a PNG after its signature, chunk by chunk up to IEND. The image's
// chunks are passed over unread; a text chunk is read whole, with its check sum, only when
// its keyword is one of the recipe's.
void ReadPng(TByteSource& source, TPictureTexts& found, const TInflater& inflate) {
    for (;;) {
        const std::string header = ReadAll(source, 8);
        if (header.size() < 8) {
            if (!found.Texts.contains(RecipeKey::Values)) {
                Damaged("PNG", "it ends before its last chunk");
            }
            return;
        }
        const std::uint32_t length = BigEndian(std::string_view(header).substr(0, 4));
        const std::string type = header.substr(4);
        if (length > LongestPngChunk) {
            Damaged("PNG", "a chunk's length is beyond the format's limit");
        }
        if (type == "IEND") {
            return;
        }
        const bool text = type == "tEXt" || type == "zTXt" || type == "iTXt";
        std::string data;
        if (text) {
            data = ReadAll(source, std::min<std::size_t>(length, LongestKeyword + 1));
            const std::string_view key(data.data(), std::min(data.find('\0'), data.size()));
            if (IsRecipeKey(key) && length > LongestRecipeText + LongestKeyword + 64) {
                Damaged("PNG", "its '" + std::string(key) + "' text is longer than " +
                                   std::to_string(LongestRecipeText) + " bytes");
            }
            if (!IsRecipeKey(key) || found.Texts.contains(key)) {
                data.clear();
            }
        }
        if (data.empty()) {
            const std::uint64_t read =
                text ? std::min<std::uint64_t>(length, LongestKeyword + 1) : 0;
            if (!source.Skip(std::uint64_t{length} - read + 4)) {
                if (!found.Texts.contains(RecipeKey::Values)) {
                    Damaged("PNG", "it ends before its last chunk");
                }
                return;
            }
            continue;
        }
        data += ReadAll(source, length - data.size());
        const std::string crc = ReadAll(source, 4);
        if (data.size() < length || crc.size() < 4) {
            Damaged("PNG", "it ends inside a text chunk");
        }
        if (PngCrc(type + data) != BigEndian(crc)) {
            Damaged("PNG", "a text chunk fails its check sum");
        }
        auto [key, value] = PngText(type, data, inflate);
        if (value.size() > LongestRecipeText) {
            Damaged("PNG", "its '" + key + "' text is longer than " +
                               std::to_string(LongestRecipeText) + " bytes");
        }
        found.Texts.emplace(std::move(key), std::move(value));
    }
}

// A JPEG's comments up to its image data, each "key: text" as Qt writes the image's texts.
void ReadJpeg(TByteSource& source, TPictureTexts& found) {
    for (;;) {
        std::string marker = ReadAll(source, 2);
        while (marker.size() == 2 && marker[0] == '\xff' && marker[1] == '\xff') {
            // Fill bytes before a marker. Appended, not "\xff" + text, which g++ 12 at -O3
            // takes for an overlapping copy (-Wrestrict).
            marker.erase(1);
            marker += ReadAll(source, 1);
        }
        if (marker.size() < 2) {
            Damaged("JPEG", "it ends before its image data");
        }
        if (marker[0] != '\xff') {
            Damaged("JPEG", "a segment does not start with a marker");
        }
        const auto code = static_cast<unsigned char>(marker[1]);
        if (code == 0xda || code == 0xd9) { // the image data, or the end
            return;
        }
        if (code == 0x01 || (code >= 0xd0 && code <= 0xd8)) {
            continue; // markers without a segment
        }
        const std::string lengthBytes = ReadAll(source, 2);
        const std::uint32_t length = BigEndian(lengthBytes);
        if (lengthBytes.size() < 2 || length < 2) {
            Damaged("JPEG", "a segment has no length");
        }
        if (code != 0xfe) {
            if (!source.Skip(length - 2)) {
                Damaged("JPEG", "it ends before its image data");
            }
            continue;
        }
        const std::string comment = ReadAll(source, length - 2);
        if (comment.size() < length - 2) {
            Damaged("JPEG", "it ends inside a comment");
        }
        const std::size_t colon = comment.find(": ");
        if (colon != std::string::npos && IsRecipeKey(std::string_view(comment).substr(0, colon))) {
            found.Texts.emplace(comment.substr(0, colon), comment.substr(colon + 2));
        }
    }
}

std::string XmlUnescaped(std::string_view text) {
    constexpr std::array<std::pair<std::string_view, char>, 5> Entities{
        {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}}};
    std::string plain;
    while (!text.empty()) {
        const auto entity = std::find_if(Entities.begin(), Entities.end(), [text](const auto& e) {
            return text.starts_with(e.first);
        });
        if (entity == Entities.end()) {
            plain += text.front();
            text.remove_prefix(1);
        } else {
            plain += entity->second;
            text.remove_prefix(entity->first.size());
        }
    }
    return plain;
}

// An SVG's first description, as the renderer writes it near the start of the file:
// "Orbilux 1.0.0; values A1 ... CV2; ticks N; --scale 4".
void ReadSvg(std::string_view head, TPictureTexts& found) {
    const std::size_t open = head.find("<desc>");
    const std::size_t close = head.find("</desc>", open);
    if (open == std::string_view::npos || close == std::string_view::npos) {
        return;
    }
    const std::string description = XmlUnescaped(head.substr(open + 6, close - open - 6));
    for (auto& [key, text] : DescriptionTexts(description)) {
        if (text.size() > LongestRecipeText) {
            Damaged("SVG", "its '" + key + "' text is longer than " +
                               std::to_string(LongestRecipeText) + " bytes");
        }
        found.Texts.emplace(std::move(key), std::move(text));
    }
}

// The recipe's text of the comment `comment`, "key: text" (a blank around it left out), if
// its key is one of the recipe's.
void ReadComment(std::string_view format, std::string_view comment, TPictureTexts& found) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!comment.empty() && blank(comment.front())) {
        comment.remove_prefix(1);
    }
    while (!comment.empty() && blank(comment.back())) {
        comment.remove_suffix(1);
    }
    const std::size_t colon = comment.find(": ");
    if (colon == std::string_view::npos || !IsRecipeKey(comment.substr(0, colon))) {
        return;
    }
    const std::string_view text = comment.substr(colon + 2);
    if (text.size() > LongestRecipeText) {
        Damaged(format, "its '" + std::string(comment.substr(0, colon)) + "' text is longer than " +
                            std::to_string(LongestRecipeText) + " bytes");
    }
    found.Texts.emplace(comment.substr(0, colon), text);
}

// A PBM's, PGM's or PPM's comments ("# key: text" lines) in its header, which ends with its
// width, its height and, but for a PBM, its largest value.
void ReadPnm(std::string_view head, TPictureTexts& found) {
    const bool bitmap = head[1] == '1' || head[1] == '4';
    const bool grey = head[1] == '2' || head[1] == '5';
    const std::string_view format = bitmap ? "PBM" : grey ? "PGM" : "PPM";
    const int numbers = bitmap ? 2 : 3;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t at = 2;
    for (int read = 0; read < numbers && at < head.size();) {
        if (head[at] == '#') {
            const std::size_t end = head.find('\n', at);
            if (end == std::string_view::npos) {
                return; // beyond the head: no comment of the renderer's
            }
            ReadComment(format, head.substr(at + 1, end - at - 1), found);
            at = end + 1;
        } else if (blank(head[at])) {
            ++at;
        } else {
            while (at < head.size() && !blank(head[at]) && head[at] != '#') {
                ++at;
            }
            ++read;
        }
    }
}

// An XPM's or an XBM's comments ("/* key: text */" lines) before its data, among the lines
// of its header: its "#define" lines and its other comments.
void ReadCHeader(std::string_view format, std::string_view head, TPictureTexts& found) {
    while (!head.empty()) {
        const std::size_t end = head.find('\n');
        if (end == std::string_view::npos) {
            return;
        }
        std::string_view line = head.substr(0, end);
        head.remove_prefix(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.starts_with("/*") && line.ends_with("*/") && line.size() >= 4) {
            ReadComment(format, line.substr(2, line.size() - 4), found);
        } else if (!line.starts_with("#define ")) {
            return;
        }
    }
}

bool LooksLikeSvg(std::string_view head) {
    head.remove_prefix(head.starts_with("\xef\xbb\xbf") ? 3 : 0);
    const std::size_t start = head.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos &&
           (head.substr(start).starts_with("<?xml") || head.substr(start).starts_with("<svg"));
}

} // namespace

TInflater BuiltInInflater() {
#if ORBILUX_HAVE_ZLIB
    return ZlibInflated;
#else
    return {};
#endif
}

TPictureTexts ReadPictureTexts(TByteSource& source, const TInflater& inflate) {
    TPictureTexts found;
    std::string head = ReadAll(source, 2);
    if (head == "\xff\xd8") {
        found.IsPicture = true;
        ReadJpeg(source, found);
        return found;
    }
    if (head == PngSignature.substr(0, 2)) {
        head += ReadAll(source, PngSignature.size() - 2);
        if (head == PngSignature) {
            found.IsPicture = true;
            ReadPng(source, found, inflate);
            return found;
        }
    }
    head += ReadAll(source, TextHead - head.size());
    if (head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' &&
        (head[2] == ' ' || head[2] == '\t' || head[2] == '\r' || head[2] == '\n' ||
         head[2] == '#')) {
        found.IsPicture = true;
        ReadPnm(head, found);
    } else if (head.starts_with("/* XPM */")) {
        found.IsPicture = true;
        ReadCHeader("XPM", head, found);
    } else if (head.starts_with("#define ")) {
        found.IsPicture = true;
        ReadCHeader("XBM", head, found);
    } else if (LooksLikeSvg(head)) {
        found.IsPicture = true;
        ReadSvg(head, found);
    }
    return found;
}

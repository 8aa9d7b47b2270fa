// SPDX-License-Identifier: MIT
#include "platform/PngEncoder.h"

#include "core/TThreadPool.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <vector>
#include <zlib.h>

namespace {

// Chosen by measurement on the renderer's pictures of a moving trace, a million ticks, against
// Qt's own writer (zlib's default level, libpng's adaptive filters): run-length matches alone
// (Z_RLE), the fastest of zlib's strategies, with the Up filter for truecolour rows and
// none for a palette's, came to 16.8 KB for the 3200 by 2400 grid (Qt 20.6 KB; level 1 with
// the default strategy 26.9 KB, level 9 14.4 KB), 5.4 KB for the 800 by 600 smooth line
// (Qt 13.0 KB) and 92.8 KB for the coloured smooth line at --scale 4 (Qt 102.4 KB; Paeth
// 93.9 KB, no filter 7.9 MB). The level does not change what Z_RLE finds.
constexpr int Level = 1;
constexpr int Strategy = Z_RLE;

// Raw bytes of rows per band: enough that a band's compression is worth a thread, few
// enough that a picture of the window's size still spreads over several.
constexpr std::size_t BandBytes = std::size_t{256} * 1024;
constexpr qsizetype ChunkBytes = qsizetype{256} * 1024;

constexpr int PaletteType = 3;
constexpr int RgbType = 2;
constexpr int RgbaType = 6;

void AppendBigEndian(QByteArray& out, std::uint32_t value) {
    const std::array<char, 4> bytes = {static_cast<char>(value >> 24U),
                                       static_cast<char>(value >> 16U),
                                       static_cast<char>(value >> 8U), static_cast<char>(value)};
    out.append(bytes.data(), 4);
}

void AppendChunk(QByteArray& out, const char* type, const char* data, qsizetype size) {
    AppendBigEndian(out, static_cast<std::uint32_t>(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, size);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start),
                            static_cast<uInt>(4 + size));
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The colours of a picture of a few: a set of at most 256, which also gives each its index.
class TColourSet {
public:
    static constexpr std::size_t MostColours = 256;

    // False when the set is full and `colour` is not in it.
    bool Add(QRgb colour) {
        std::size_t slot = Slot(colour);
        for (; used_[slot]; slot = (slot + 1) % Slots) {
            if (colours_[slot] == colour) {
                return true;
            }
        }
        if (count_ == MostColours) {
            return false;
        }
        used_[slot] = true;
        colours_[slot] = colour;
        index_[slot] = static_cast<std::uint8_t>(count_++);
        return true;
    }

    // The index of a colour added, in the order of adding.
    std::uint8_t IndexOf(QRgb colour) const {
        std::size_t slot = Slot(colour);
        while (colours_[slot] != colour) {
            slot = (slot + 1) % Slots;
        }
        return index_[slot];
    }

    std::vector<QRgb> Colours() const {
        std::vector<QRgb> colours;
        for (std::size_t slot = 0; slot < Slots; ++slot) {
            if (used_[slot]) {
                colours.push_back(colours_[slot]);
            }
        }
        return colours;
    }

private:
    static constexpr std::size_t Slots = 1024; // a quarter full at most: short searches
    static std::size_t Slot(QRgb colour) {
        return static_cast<std::size_t>(colour * 2654435761U) % Slots;
    }

    std::array<bool, Slots> used_{};
    std::array<QRgb, Slots> colours_{};
    std::array<std::uint8_t, Slots> index_{};
    std::size_t count_ = 0;
};

// How the rows are written.
struct TLayout {
    int ColourType = RgbType;
    int BitDepth = 8;                    // of a palette's index; the channels' otherwise
    std::vector<QRgb> Palette;           // for PaletteType
    const TColourSet* Indices = nullptr; // the palette's colours to their indices, when they
                                         // come from ARGB pixels
    bool FromIndexed = false;            // the rows are the image's own palette indices

    std::size_t RowBytes(int width) const {
        const int bitsPerPixel = ColourType == PaletteType ? BitDepth
                                 : ColourType == RgbType   ? 24
                                                           : 32;
        const std::size_t bits =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel);
        return (bits + 7) / 8;
    }
};

bool IsIndexed(const QImage& image) {
    const QImage::Format format = image.format();
    return (format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
            format == QImage::Format_Indexed8) &&
           image.colorCount() > 0 && image.colorCount() <= 256;
}

int DepthFor(std::size_t colours) {
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// Rows y0 .. y1 - 1 of `image`, in `format`, by Qt's own conversion.
QImage Band(const QImage& image, int y0, int y1, QImage::Format format) {
    QImage band = image.copy(0, y0, image.width(), y1 - y0).convertToFormat(format);
    if (band.isNull()) {
        throw std::bad_alloc();
    }
    return band;
}

// The rows of a picture as non-premultiplied ARGB, one at a time: straight from the picture
// where it holds them so (or as RGB, given their alpha), else by Qt's own conversion of the
// one row, which Qt does on the calling thread (a larger piece it would share out to a
// pool of its own, which the bands' threads would wait for).
class TArgbRows {
public:
    explicit TArgbRows(const QImage& image)
        : image_(image), row_(static_cast<std::size_t>(image.width())) {}

    const QRgb* Row(int y) {
        const uchar* line = image_.constScanLine(y);
        switch (image_.format()) {
        case QImage::Format_ARGB32:
            return reinterpret_cast<const QRgb*>(line);
        case QImage::Format_RGB32:
            for (std::size_t x = 0; x < row_.size(); ++x) {
                row_[x] = reinterpret_cast<const QRgb*>(line)[x] | 0xFF000000U;
            }
            return row_.data();
        case QImage::Format_RGB888:
            for (std::size_t x = 0; x < row_.size(); ++x) {
                row_[x] = qRgb(line[3 * x], line[3 * x + 1], line[3 * x + 2]);
            }
            return row_.data();
        default: {
            QImage one(line, image_.width(), 1, image_.bytesPerLine(), image_.format());
            one.setColorTable(image_.colorTable());
            converted_ = one.convertToFormat(QImage::Format_ARGB32);
            if (converted_.isNull()) {
                throw std::bad_alloc();
            }
            return reinterpret_cast<const QRgb*>(converted_.constScanLine(0));
        }
        }
    }

private:
    const QImage& image_;
    std::vector<QRgb> row_;
    QImage converted_;
};

// The rows of `image` in bands of about BandBytes, the same whatever the threads.
struct TBands {
    int Rows;
    std::size_t Count;
    TBands(const QImage& image, std::size_t rowBytes)
        : Rows(static_cast<int>(std::clamp<std::size_t>(BandBytes / (rowBytes + 1), 1,
                                                        static_cast<std::size_t>(image.height())))),
          Count((static_cast<std::size_t>(image.height()) + static_cast<std::size_t>(Rows) - 1) /
                static_cast<std::size_t>(Rows)) {}
    int First(std::size_t band) const { return static_cast<int>(band) * Rows; }
    int End(std::size_t band, int height) const { return std::min(First(band) + Rows, height); }
};

// The layout of a picture that is not indexed: its colours counted in bands, at once.
TLayout CountedLayout(const QImage& image, TThreadPool& pool, TColourSet& indices) {
    const TBands bands(image, static_cast<std::size_t>(image.width()) * 4);
    std::vector<std::vector<QRgb>> found(bands.Count); // each band's colours, when few
    std::vector<char> many(bands.Count, 0);
    std::vector<char> translucent(bands.Count, 0);
    pool.ForEach(bands.Count, [&](std::size_t band) {
        // Counted in locals: the flags of neighbouring bands share a cache line.
        TArgbRows pixels(image);
        TColourSet colours;
        bool full = false;
        QRgb alphas = 0xFF000000U;
        QRgb last = 0;
        bool any = false;
        for (int y = bands.First(band); y < bands.End(band, image.height()); ++y) {
            const QRgb* row = pixels.Row(y);
            for (int x = 0; x < image.width(); ++x) {
                alphas &= row[x];
                if (any && row[x] == last) {
                    continue;
                }
                any = true;
                last = row[x];
                full = full || !colours.Add(row[x]);
            }
        }
        translucent[band] = static_cast<char>((alphas & 0xFF000000U) != 0xFF000000U);
        many[band] = static_cast<char>(full);
        if (!full) {
            found[band] = colours.Colours();
        }
    });
    TLayout layout;
    const bool opaque =
        std::none_of(translucent.begin(), translucent.end(), [](char t) { return t != 0; });
    layout.ColourType = opaque ? RgbType : RgbaType;
    if (std::any_of(many.begin(), many.end(), [](char m) { return m != 0; })) {
        return layout;
    }
    TColourSet all;
    for (const std::vector<QRgb>& colours : found) {
        for (const QRgb colour : colours) {
            if (!all.Add(colour)) {
                return layout;
            }
        }
    }
    layout.Palette = all.Colours();
    std::sort(layout.Palette.begin(), layout.Palette.end());
    for (const QRgb colour : layout.Palette) {
        indices.Add(colour);
    }
    layout.ColourType = PaletteType;
    layout.BitDepth = DepthFor(layout.Palette.size());
    layout.Indices = &indices;
    return layout;
}

void PutIndex(std::uint8_t* row, int x, int depth, std::uint8_t index) {
    const int bit = x * depth;
    row[bit / 8] |= static_cast<std::uint8_t>(index << (8 - depth - bit % 8));
}

// A truecolour row with the Up filter: each byte less the one above it.
void FilterUp(const std::uint8_t* raw, const std::uint8_t* above, std::size_t size,
              std::uint8_t* out) {
    out[0] = 2;
    for (std::size_t i = 0; i < size; ++i) {
        out[1 + i] = static_cast<std::uint8_t>(raw[i] - above[i]);
    }
}

// The rows of one band, each with its filter byte, as the file holds them before
// compression.
std::vector<std::uint8_t> BandRows(const QImage& image, const TLayout& layout, int y0, int y1) {
    const int width = image.width();
    const std::size_t rowBytes = layout.RowBytes(width);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(y1 - y0) * (rowBytes + 1), 0);
    if (layout.FromIndexed) {
        // The image's own rows, but MonoLSB's, whose bits go the other way.
        const bool indexed8 = image.format() == QImage::Format_Indexed8;
        const QImage mono = image.format() == QImage::Format_MonoLSB
                                ? Band(image, y0, y1, QImage::Format_Mono)
                                : QImage();
        // The bits past the last pixel of a row are the image's leftovers: cleared, so that
        // the same pixels make the same bytes.
        const int tail = width % 8;
        const auto lastByteMask =
            static_cast<std::uint8_t>(tail == 0 ? 0xFFU : 0xFFU << (8 - tail));
        for (int y = y0; y < y1; ++y) {
            std::uint8_t* out = rows.data() + static_cast<std::size_t>(y - y0) * (rowBytes + 1) + 1;
            const std::uint8_t* in =
                mono.isNull() ? image.constScanLine(y) : mono.constScanLine(y - y0);
            if (indexed8) {
                for (int x = 0; x < width; ++x) {
                    PutIndex(out, x, layout.BitDepth, in[x]);
                }
            } else {
                std::memcpy(out, in, rowBytes);
                out[rowBytes - 1] &= lastByteMask;
            }
        }
        return rows;
    }
    // A truecolour row is filtered against the one above, which the band above holds.
    const int above = y0 > 0 && layout.ColourType != PaletteType ? 1 : 0;
    TArgbRows pixels(image);
    const int bpp = layout.ColourType == RgbType ? 3 : 4;
    std::vector<std::uint8_t> raw(rowBytes);
    std::vector<std::uint8_t> previous(rowBytes, 0);
    for (int y = y0 - above; y < y1; ++y) {
        const QRgb* in = pixels.Row(y);
        const bool kept = y >= y0;
        std::uint8_t* out =
            kept ? rows.data() + static_cast<std::size_t>(y - y0) * (rowBytes + 1) : nullptr;
        if (layout.ColourType == PaletteType) {
            QRgb last = in[0];
            std::uint8_t index = layout.Indices->IndexOf(last);
            for (int x = 0; x < width; ++x) {
                if (in[x] != last) {
                    last = in[x];
                    index = layout.Indices->IndexOf(last);
                }
                PutIndex(out + 1, x, layout.BitDepth, index);
            }
            continue;
        }
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel =
                raw.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(bpp);
            pixel[0] = static_cast<std::uint8_t>(qRed(in[x]));
            pixel[1] = static_cast<std::uint8_t>(qGreen(in[x]));
            pixel[2] = static_cast<std::uint8_t>(qBlue(in[x]));
            if (bpp == 4) {
                pixel[3] = static_cast<std::uint8_t>(qAlpha(in[x]));
            }
        }
        if (kept) {
            FilterUp(raw.data(), previous.data(), rowBytes, out);
        }
        std::swap(raw, previous);
    }
    return rows;
}

// One band's rows compressed as a piece of a deflate stream: the last piece ends the
// stream, the others end on a byte with a flush, so that the pieces join.
struct TPiece {
    std::vector<std::uint8_t> Deflated;
    uLong Adler = 1;
    std::size_t RawSize = 0;
};

TPiece Deflate(const std::vector<std::uint8_t>& rows, bool last) {
    TPiece piece;
    piece.RawSize = rows.size();
    piece.Adler = adler32(1, rows.data(), static_cast<uInt>(rows.size()));
    z_stream stream{};
    if (deflateInit2(&stream, Level, Z_DEFLATED, -15, 9, Strategy) != Z_OK) {
        throw std::bad_alloc();
    }
    piece.Deflated.resize(deflateBound(&stream, static_cast<uLong>(rows.size())) + 16);
    stream.next_in = const_cast<Bytef*>(rows.data());
    stream.avail_in = static_cast<uInt>(rows.size());
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    int status = Z_OK;
    do {
        if (stream.total_out == piece.Deflated.size()) {
            piece.Deflated.resize(piece.Deflated.size() * 2);
        }
        stream.next_out = piece.Deflated.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(piece.Deflated.size() - stream.total_out);
        status = deflate(&stream, flush);
    } while (last ? status != Z_STREAM_END : stream.avail_out == 0);
    piece.Deflated.resize(stream.total_out);
    piece.Deflated.shrink_to_fit(); // a picture's pieces are kept until all are done
    deflateEnd(&stream);
    return piece;
}

QByteArray HeaderChunks(const QImage& image, const TLayout& layout) {
    QByteArray ihdr;
    AppendBigEndian(ihdr, static_cast<std::uint32_t>(image.width()));
    AppendBigEndian(ihdr, static_cast<std::uint32_t>(image.height()));
    ihdr.append(static_cast<char>(layout.BitDepth));
    ihdr.append(static_cast<char>(layout.ColourType));
    ihdr.append(3, '\0'); // deflate, adaptive filters, no interlace
    QByteArray header;
    AppendChunk(header, "IHDR", ihdr.constData(), ihdr.size());
    if (layout.ColourType == PaletteType) {
        QByteArray palette;
        QByteArray alphas;
        for (const QRgb colour : layout.Palette) {
            palette.append(static_cast<char>(qRed(colour)));
            palette.append(static_cast<char>(qGreen(colour)));
            palette.append(static_cast<char>(qBlue(colour)));
            alphas.append(static_cast<char>(qAlpha(colour)));
        }
        AppendChunk(header, "PLTE", palette.constData(), palette.size());
        while (!alphas.isEmpty() && alphas.back() == '\xff') {
            alphas.chop(1);
        }
        if (!alphas.isEmpty()) {
            AppendChunk(header, "tRNS", alphas.constData(), alphas.size());
        }
    }
    return header;
}

// The zlib stream's two leading bytes for deflate with a 32 KiB window at Level.
std::array<char, 2> ZlibHeader() {
    constexpr unsigned Method = 0x78;
    const unsigned speed = Level <= 1 ? 0 : Level <= 5 ? 1 : Level == 6 ? 2 : 3;
    unsigned flags = speed << 6U;
    flags += 31 - (Method * 256 + flags) % 31;
    return {static_cast<char>(Method), static_cast<char>(flags)};
}

// The header chunks of a picture and its rows compressed in pieces.
struct TEncoding {
    QByteArray Header;
    std::vector<TPiece> Pieces;
};

TEncoding Encode(const QImage& image, TThreadPool& pool) {
    TColourSet indices;
    TLayout layout;
    if (IsIndexed(image)) {
        const QList<QRgb> table = image.colorTable();
        layout.ColourType = PaletteType;
        layout.Palette.assign(table.begin(), table.end());
        layout.BitDepth =
            image.format() == QImage::Format_Indexed8 ? DepthFor(layout.Palette.size()) : 1;
        layout.FromIndexed = true;
    } else {
        layout = CountedLayout(image, pool, indices);
    }
    const TBands bands(image, layout.RowBytes(image.width()));
    TEncoding encoding{HeaderChunks(image, layout), std::vector<TPiece>(bands.Count)};
    pool.ForEach(bands.Count, [&](std::size_t band) {
        encoding.Pieces[band] =
            Deflate(BandRows(image, layout, bands.First(band), bands.End(band, image.height())),
                    band + 1 == bands.Count);
    });
    return encoding;
}

// The zlib stream, its header, the pieces and the check sum, cut into IDAT chunks given to
// `out` as it goes, each piece let go once taken. Returns the size of the chunks.
qsizetype TakeRows(std::vector<TPiece>& pieces,
                   const std::function<void(const QByteArray& chunk)>& out) {
    qsizetype streamSize = 2 + 4;
    for (const TPiece& piece : pieces) {
        streamSize += static_cast<qsizetype>(piece.Deflated.size());
    }
    QByteArray chunk;
    chunk.reserve(ChunkBytes);
    QByteArray idat;
    const auto give = [&chunk, &idat, &out] {
        idat.clear();
        AppendChunk(idat, "IDAT", chunk.constData(), chunk.size());
        out(idat);
        chunk.clear();
    };
    const auto take = [&chunk, &give](const char* bytes, qsizetype size) {
        while (size > 0) {
            const qsizetype part = std::min(size, ChunkBytes - chunk.size());
            chunk.append(bytes, part);
            bytes += part;
            size -= part;
            if (chunk.size() == ChunkBytes) {
                give();
            }
        }
    };
    const std::array<char, 2> zlibHeader = ZlibHeader();
    take(zlibHeader.data(), 2);
    uLong adler = 1;
    for (TPiece& piece : pieces) {
        take(reinterpret_cast<const char*>(piece.Deflated.data()),
             static_cast<qsizetype>(piece.Deflated.size()));
        adler = adler32_combine(adler, piece.Adler, static_cast<z_off_t>(piece.RawSize));
        std::vector<std::uint8_t>().swap(piece.Deflated);
    }
    QByteArray checkSum;
    AppendBigEndian(checkSum, static_cast<std::uint32_t>(adler));
    take(checkSum.constData(), checkSum.size());
    if (!chunk.isEmpty()) {
        give();
    }
    return streamSize + (streamSize + ChunkBytes - 1) / ChunkBytes * 12;
}

// The file up to its rows: the signature, the header, the resolution and the texts.
QByteArray FileHead(const QByteArray& header, const QImage& image) {
    QByteArray head("\x89PNG\r\n\x1a\n", 8);
    head += header;
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        QByteArray resolution;
        AppendBigEndian(resolution, static_cast<std::uint32_t>(std::max(image.dotsPerMeterX(), 0)));
        AppendBigEndian(resolution, static_cast<std::uint32_t>(std::max(image.dotsPerMeterY(), 0)));
        resolution.append('\1'); // per metre
        AppendChunk(head, "pHYs", resolution.constData(), resolution.size());
    }
    for (const QString& key : image.textKeys()) {
        const QString text = image.text(key);
        const QByteArray name = key.left(79).toLatin1();
        QByteArray body = name + '\0';
        // Latin-1 as tEXt, anything else as uncompressed iTXt in UTF-8.
        const bool latin1 =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; });
        if (latin1) {
            body += text.toLatin1();
            AppendChunk(head, "tEXt", body.constData(), body.size());
        } else {
            body += QByteArray(4, '\0'); // uncompressed, no language, no translated key
            body += text.toUtf8();
            AppendChunk(head, "iTXt", body.constData(), body.size());
        }
    }
    return head;
}

QByteArray FileEnd() {
    QByteArray end;
    AppendChunk(end, "IEND", nullptr, 0);
    return end;
}

} // namespace

TPngImageData EncodePngImage(const QImage& image, TThreadPool& pool) {
    TEncoding encoding = Encode(image, pool);
    TPngImageData data{encoding.Header, {}};
    std::vector<QByteArray> chunks;
    // The rows' size is known only once they are cut: they are gathered, then joined once.
    const qsizetype size =
        TakeRows(encoding.Pieces, [&chunks](const QByteArray& chunk) { chunks.push_back(chunk); });
    data.Rows.reserve(size);
    for (QByteArray& chunk : chunks) {
        data.Rows += chunk;
        chunk = QByteArray();
    }
    return data;
}

void WritePng(QIODevice& device, const TPngImageData& data, const QImage& image) {
    device.write(FileHead(data.Header, image));
    device.write(data.Rows);
    device.write(FileEnd());
}

void WritePngImage(QIODevice& device, const QImage& image, TThreadPool& pool) {
    TEncoding encoding = Encode(image, pool);
    device.write(FileHead(encoding.Header, image));
    TakeRows(encoding.Pieces, [&device](const QByteArray& chunk) { device.write(chunk); });
    device.write(FileEnd());
}

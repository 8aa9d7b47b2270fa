// SPDX-License-Identifier: MIT
#include "platform/PictureWriter.h"

#include "platform/PngEncoder.h"

#include <QIODevice>
#include <QImageWriter>

#include <optional>
#include <utility>

namespace {

// How a format of text, or of a text header, takes the texts: as lines of comments put in
// after its first `linesBefore` lines.
struct TCommentStyle {
    int LinesBefore = 0;
    QByteArray Open;
    QByteArray Close;
};

std::optional<TCommentStyle> CommentStyleOf(const QByteArray& format) {
    if (format == "pbm" || format == "pgm" || format == "ppm") {
        return TCommentStyle{1, "# ", ""};
    }
    if (format == "xpm") {
        return TCommentStyle{1, "/* ", " */"};
    }
    if (format == "xbm") {
        return TCommentStyle{2, "/* ", " */"};
    }
    return std::nullopt;
}

// The image's texts as comment lines, "key: text" each; a text that would end its comment
// early is left out (the recipe's never would).
QByteArray CommentLines(const QImage& image, const TCommentStyle& style) {
    QByteArray lines;
    for (const QString& key : image.textKeys()) {
        const QByteArray line = key.toUtf8() + ": " + image.text(key).toUtf8();
        if (line.contains('\n') || line.contains('\r') || line.contains("*/")) {
            continue;
        }
        lines += style.Open + line + style.Close + '\n';
    }
    return lines;
}

// Passes what is written on to `target`, with `insert` put in after the first
// `linesBefore` lines.
class TLineInserter : public QIODevice {
public:
    TLineInserter(QIODevice& target, int linesBefore, QByteArray insert)
        : target_(target), linesLeft_(linesBefore), insert_(std::move(insert)) {
        open(QIODevice::WriteOnly);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* /*data*/, qint64 /*maxSize*/) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override {
        qint64 done = 0;
        while (linesLeft_ > 0 && done < size) {
            if (data[done++] == '\n' && --linesLeft_ == 0) {
                if (!Pass(data, done) || !Pass(insert_.constData(), insert_.size())) {
                    return -1;
                }
                return Pass(data + done, size - done) ? size : -1;
            }
        }
        return Pass(data, size) ? size : -1;
    }

private:
    bool Pass(const char* data, qint64 size) { return target_.write(data, size) == size; }

    QIODevice& target_;
    int linesLeft_;
    QByteArray insert_;
};

} // namespace

bool CarriesRecipe(const QByteArray& format) {
    return format == "png" || format == "jpg" || format == "jpeg" ||
           CommentStyleOf(format).has_value();
}

bool WritePictureFile(QIODevice& device, const QImage& image, const QByteArray& format,
                      TThreadPool& pool, QString& error) {
    if (format == "png") {
        WritePngImage(device, image, pool);
        return true;
    }
    QImageWriter writer;
    writer.setFormat(format);
    const std::optional<TCommentStyle> style = CommentStyleOf(format);
    std::optional<TLineInserter> inserter;
    if (style) {
        inserter.emplace(device, style->LinesBefore, CommentLines(image, *style));
        writer.setDevice(&*inserter);
    } else {
        writer.setDevice(&device);
    }
    if (!writer.write(image)) {
        error = writer.errorString();
        return false;
    }
    return true;
}

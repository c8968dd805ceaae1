// SPDX-License-Identifier: MIT
// Build step: decodes pictures once, at build time, into a C++ table of
// their pixels, so that the program shows them without an image decoder.
//   rawimages OUTPUT.cpp NAME=FILE...
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    // No window system: decoding needs none. A widgets application, so
    // that the widget style's own pictures can be read too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: rawimages OUTPUT.cpp NAME=FILE...\n");
        return 2;
    }
    QByteArray out = "// Generated at build time from the program's pictures.\n"
                     "#include \"widgets/Images.h\"\n\nnamespace vcl {\n";
    QByteArray table = "const RawImage rawImages[] = {\n";
    for (int i = 2; i < argc; ++i) {
        const QByteArray arg = argv[i];
        const qsizetype eq = arg.indexOf('=');
        if (eq <= 0) {
            std::fprintf(stderr, "rawimages: %s: expected NAME=FILE\n", argv[i]);
            return 1;
        }
        const QString file = QString::fromLocal8Bit(arg.mid(eq + 1));
        QImage image(file);
        if (image.isNull()) {
            std::fprintf(stderr, "rawimages: %s: cannot read this picture\n", qPrintable(file));
            return 1;
        }
        // In the format a pixmap of the file would convert it to, by the same
        // conversion: the pixels shown are the file's. Its colour space is
        // left out: Qt draws pixmaps without colour management.
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        const QByteArray id = "pixels" + QByteArray::number(i);
        out += "alignas(16) static const unsigned char " + id + "[] = {";
        const auto* bits = image.constBits();
        for (qsizetype b = 0; b < image.sizeInBytes(); ++b)
            out += (b % 24 ? "" : "\n") + QByteArray::number(bits[b]) + ',';
        out += "\n};\n";
        table += "    {\"" + arg.left(eq) + "\", " + QByteArray::number(image.width()) + ", "
            + QByteArray::number(image.height()) + ", " + QByteArray::number(image.bytesPerLine()) + ", "
            + QByteArray::number(int(image.format())) + ", " + id + ", " + QByteArray::number(QFileInfo(file).size())
            + "},\n";
    }
    out += table + "};\nconst int rawImageCount = " + QByteArray::number(argc - 2) + ";\n\n} // namespace vcl\n";
    QSaveFile save(QString::fromLocal8Bit(argv[1]));
    if (!save.open(QIODevice::WriteOnly) || save.write(out) != out.size() || !save.commit()) {
        std::fprintf(stderr, "rawimages: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

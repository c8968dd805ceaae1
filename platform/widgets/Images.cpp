// SPDX-License-Identifier: MIT
#include "widgets/Images.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmapCache>

#include <cstring>

namespace vcl {

namespace {

const RawImage* rawImage(const char* name)
{
    for (int i = 0; i < rawImageCount; ++i)
        if (std::strcmp(rawImages[i].name, name) == 0)
            return &rawImages[i];
    return nullptr;
}

QPixmap pixmapOf(const RawImage& r)
{
    return QPixmap::fromImage(QImage(r.pixels, r.width, r.height, r.bytesPerLine, QImage::Format(r.format)));
}

} // namespace

QPixmap builtinPixmap(const char* name)
{
    const RawImage* r = rawImage(name);
    return r ? pixmapOf(*r) : QPixmap();
}

// Qt's key: the file's path, time and size, and the pixmap type. Were it to
// change in Qt, the cache would miss and Qt would just decode the file itself.
QString pixmapCacheKey(const QString& fileName)
{
    const QFileInfo info(fileName);
    QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath();
    auto hex = [&key](auto value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof value; ++i) {
            key += QLatin1Char("0123456789abcdef"[bytes[i] & 0xf]);
            key += QLatin1Char("0123456789abcdef"[bytes[i] >> 4]);
        }
    };
    hex(uint(info.lastModified().toSecsSinceEpoch()));
    hex(quint64(info.size()));
    hex(uint(0)); // QPlatformPixmap::PixmapType
    return key;
}

void preloadStylePictures()
{
    // Fusion's group box frame.
    const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    const QFileInfo info(file);
    const QString key = pixmapCacheKey(file);
    QPixmap cached;
    if (!info.exists() || QPixmapCache::find(key, &cached))
        return;
    // Qt's picture at build time; a Qt updated since may have another.
    if (const RawImage* r = rawImage("fusion_groupbox"); r && r->fileSize == info.size()) {
        QPixmapCache::insert(key, pixmapOf(*r));
        return;
    }
    QFile device(file);
    if (!device.open(QIODevice::ReadOnly))
        return;
    QImageReader reader(&device, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull())
        QPixmapCache::insert(key, QPixmap::fromImage(image));
}

} // namespace vcl

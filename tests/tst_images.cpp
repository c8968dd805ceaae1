// SPDX-License-Identifier: MIT
// Pictures shown without an image decoder at start: the pixels decoded at
// build time are the files', and the style's picture is found where Qt
// looks for it.
#include "widgets/Images.h"

#include <QApplication>
#include <QImage>
#include <QPixmapCache>
#include <QtTest>

#include <cstring>

class tst_Images : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builtinPixmaps_data();
    void builtinPixmaps();
    void unknownName();
    void stylePictureIsCachedUnderQtsKey();
};

void tst_Images::builtinPixmaps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("program icon") << "MAINICON"
                                  << "MAINICON.png";
    for (const char* kind : {"cancel", "close", "help", "retry"})
        for (int size : {16, 24, 32}) {
            const QString name = QStringLiteral("glyph-%1-%2").arg(QLatin1String(kind)).arg(size);
            QTest::newRow(qPrintable(name)) << name << name + QStringLiteral(".png");
        }
}

void tst_Images::builtinPixmaps()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    const QPixmap fromFile(QStringLiteral(KAVRILENT_SOURCE_DIR "/resources/") + file);
    QVERIFY(!fromFile.isNull());
    const QPixmap builtin = vcl::builtinPixmap(name.toLatin1().constData());
    QCOMPARE(builtin.size(), fromFile.size());
    QCOMPARE(builtin.hasAlpha(), fromFile.hasAlpha());
    // The pixels; a file's colour space is not kept, as Qt draws pixmaps
    // without colour management.
    const QImage a = builtin.toImage();
    const QImage b = fromFile.toImage();
    QCOMPARE(a.format(), b.format());
    for (int y = 0; y < a.height(); ++y)
        QVERIFY2(std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.bytesPerLine())) == 0,
                 qPrintable(QStringLiteral("line %1 differs").arg(y)));
}

void tst_Images::unknownName()
{
    QVERIFY(vcl::builtinPixmap("glyph-none-16").isNull());
}

void tst_Images::stylePictureIsCachedUnderQtsKey()
{
    const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    QPixmapCache::clear();
    const QPixmap byQt(file);
    QVERIFY(!byQt.isNull());
    QPixmap cached;
    QVERIFY2(QPixmapCache::find(vcl::pixmapCacheKey(file), &cached), "Qt caches the picture under another key");
    const QImage qtPixels = byQt.toImage();

    // Decoded by the layer, it is the picture Qt would have decoded.
    QPixmapCache::clear();
    vcl::preloadStylePictures();
    QVERIFY(QPixmapCache::find(vcl::pixmapCacheKey(file), &cached));
    QCOMPARE(QPixmap(file).toImage(), qtPixels);
}

QTEST_MAIN(tst_Images)
#include "tst_images.moc"

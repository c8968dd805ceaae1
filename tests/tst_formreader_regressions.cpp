// SPDX-License-Identifier: MIT
// Inputs the fuzzer found, kept: each is read into a fresh form, or rejected
// with one error that names the file, a line of it and a reason.

#include "fuzz/FuzzForm.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class tst_FormReaderRegressions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
};

void tst_FormReaderRegressions::read_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(KAVRILENT_TEST_DIR "/fuzz/regressions"));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString& name : files)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
    if (files.isEmpty())
        QTest::newRow("no inputs") << QString();
}

void tst_FormReaderRegressions::read()
{
    QFETCH(QString, path);
    QVERIFY2(!path.isEmpty(), "no regression inputs in " KAVRILENT_TEST_DIR "/fuzz/regressions");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const String text(data.constData(), size_t(data.size()));
    std::optional<String> error;
    try {
        error = fuzzform::readForm(text, "fuzz.dfm");
    } catch (const std::exception& e) {
        QFAIL(qPrintable(QStringLiteral("not an EFormError: %1").arg(QString::fromUtf8(e.what()))));
    }
    if (error) {
        const String wrong = fuzzform::checkMessage(*error, "fuzz.dfm", text);
        QVERIFY2(wrong.empty(), wrong.c_str());
    }
}

QTEST_MAIN(tst_FormReaderRegressions)
#include "tst_formreader_regressions.moc"

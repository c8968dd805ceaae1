// SPDX-License-Identifier: MIT
// libFuzzer target of the form reader. Every input is either read into a
// fresh form or rejected with one EFormError "fuzz.dfm:<line>: <reason>";
// anything else (a crash, a sanitizer report, another exception, a hang) is
// a fault.

#include "FuzzForm.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Qt's warnings about odd fonts and sizes are expected here; a fatal one is not.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "qFatal: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    // Lives for the whole run; libFuzzer ends the process with exit().
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const String text(reinterpret_cast<const char*>(data), size);
    if (const auto error = fuzzform::readForm(text, "fuzz.dfm")) {
        const String wrong = fuzzform::checkMessage(*error, "fuzz.dfm", text);
        if (!wrong.empty()) {
            std::fprintf(stderr, "fuzz_formreader: %s\n", wrong.c_str());
            std::abort();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

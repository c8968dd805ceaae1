// SPDX-License-Identifier: MIT
// The form reader on Qt: the definition from the program's Qt resources, the
// primary screen's resolution, text measured as the widgets measure it.

#include "formreader/FormHost.h"
#include "formreader/FormReader.h"
#include "vcl/Form.h"
#include "widgets/QtGraphics.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace vcl {

namespace {

class QtFormHost final : public FormHost
{
public:
    std::optional<String> definition(const String& fileName) const override
    {
        QFile file(QStringLiteral(":/") + qs(fileName));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray data = file.readAll();
        return String(data.constData(), size_t(data.size()));
    }

    double screenPixelsPerInch() const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->logicalDotsPerInchY() : 96.0;
    }

    int textHeight(const TFont& font) const override { return vcl::textHeight(toQFont(font)); }
};

void readDefinition(TForm& form, const char* fileName, const TPublished& published)
{
    FormReader(fileName, formHost().screenPixelsPerInch()).read(form, published);
}

} // namespace

const FormHost& formHost()
{
    static const QtFormHost host;
    return host;
}

} // namespace vcl

void (*const TForm::m_definitionReader)(TForm&, const char*, const TPublished&) = vcl::readDefinition;

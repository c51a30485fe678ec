#include "PdfWriter.h"

#include "PagePainter.h"
#include "QtText.h"
#include "common/Cp1252Literal.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>

namespace rmnra {

QPageLayout pageLayoutOf(const RenderedReport& report) {
    double shortSide = std::min(report.pageWidth, report.pageHeight) * 10.0;
    double longSide = std::max(report.pageWidth, report.pageHeight) * 10.0;
    QPageSize size(QSizeF(shortSide, longSide), QPageSize::Millimeter, QString(),
                   QPageSize::FuzzyMatch);
    auto orientation =
        report.pageWidth > report.pageHeight ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QByteArray pdfBytes(const RenderedReport& report) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(pageLayoutOf(report));
        writer.setTitle(toQString(report.name));
        writer.setCreator(QStringLiteral("RMNRA"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("Não foi possível gerar o PDF de "_cp1252 + report.name + ".");
        for (int i = 0; i < static_cast<int>(report.pages.size()); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(report, i, painter);
        }
        painter.end();
    }
    return bytes;
}

void writePdf(const RenderedReport& report, const QString& path) {
    auto failure = [&](const QString& why) {
        return std::runtime_error(
            fromQString(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, why)));
    };
    // Laid out in memory first: the same bytes a filing keeps of the book.
    QByteArray bytes;
    try {
        bytes = pdfBytes(report);
    } catch (const std::runtime_error&) {
        throw failure(QStringLiteral("falha ao iniciar o PDF"));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.errorString());
    if (file.write(bytes) != bytes.size())
        throw failure(file.errorString());
    if (!file.commit())
        throw failure(file.errorString());
}

} // namespace rmnra

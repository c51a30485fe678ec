#include "FiledBooksDialog.h"

#include "filing/FilingTexts.h"
#include "reports/QtText.h"

#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <set>

namespace rmnra::ui {
namespace {

enum Column { Month, List, HandedIn, Protocol, Rows, Who, Status, Columns };

QString proposedName(const FilingRecord& r, const char* what) {
    char text[48];
    std::snprintf(text, sizeof text, "%s-%s-%04d-%02d", r.list == "B2" ? "RMNRB2" : "RMNRA", what,
                  r.year, r.month);
    return QString::fromLatin1(text);
}

} // namespace

FiledBooksDialog::FiledBooksDialog(FilingServices& services, UserInterface& ui,
                                   std::vector<FiledBook> filed, QWidget* parent)
    : QDialog(parent), services_(services), ui_(ui), filed_(std::move(filed)) {
    setWindowTitle(QStringLiteral("Livros entregues"));
    setObjectName(QStringLiteral("FiledBooksDialog"));
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(0, Columns);
    table_->setObjectName(QStringLiteral("tblEntregas"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Mês"), QStringLiteral("Lista"),
                                       QStringLiteral("Entregue em"), QStringLiteral("Protocolo"),
                                       QStringLiteral("Linhas"), QStringLiteral("Registrado por"),
                                       QStringLiteral("Situação")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);
    status_ = new QLabel;
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for a few lines of the check's findings without the table jumping.
    status_->setMinimumHeight(status_->fontMetrics().lineSpacing() * 4);
    layout->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    pdf_ = new QPushButton(QStringLiteral("Salvar PDF entregue…"));
    pdf_->setObjectName(QStringLiteral("btnSalvarPdf"));
    html_ = new QPushButton(QStringLiteral("Salvar HTML do livro entregue…"));
    html_->setObjectName(QStringLiteral("btnSalvarHtml"));
    compare_ = new QPushButton(QStringLiteral("Comparar com os pedidos atuais"));
    compare_->setObjectName(QStringLiteral("btnComparar"));
    auto* check = new QPushButton(QStringLiteral("Verificar"));
    check->setObjectName(QStringLiteral("btnVerificar"));
    auto* close = new QPushButton(QStringLiteral("Fechar"));
    buttons->addWidget(pdf_);
    buttons->addWidget(html_);
    buttons->addWidget(compare_);
    buttons->addWidget(check);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(pdf_, &QPushButton::clicked, this, [this] { savePdf(); });
    connect(html_, &QPushButton::clicked, this, [this] { saveHtml(); });
    connect(compare_, &QPushButton::clicked, this, [this] { compare(); });
    connect(check, &QPushButton::clicked, this, [this] { verify(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        pdf_->setEnabled(selected() != nullptr);
        html_->setEnabled(selected() != nullptr);
        compare_->setEnabled(selected() != nullptr);
    });
    fill();
    resize(860, 420);
}

void FiledBooksDialog::fill() {
    table_->setRowCount(static_cast<int>(filed_.size()));
    for (int i = 0; i < static_cast<int>(filed_.size()); ++i) {
        const FilingRecord& r = filed_[i].record;
        const QString cells[Columns] = {toQString(filedMonthName(r.month, r.year)),
                                        toQString(r.list),
                                        toQString(comparisonDate(r.handedIn)),
                                        toQString(r.protocol),
                                        QString::number(r.rowCount),
                                        toQString(r.user),
                                        filed_[i].superseded ? QStringLiteral("substituída")
                                                             : QStringLiteral("atual")};
        for (int c = 0; c < Columns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == Rows)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(i, c, item);
        }
    }
    table_->resizeColumnsToContents();
    if (!filed_.empty())
        table_->selectRow(static_cast<int>(filed_.size()) - 1);
    pdf_->setEnabled(!filed_.empty());
    html_->setEnabled(!filed_.empty());
    compare_->setEnabled(!filed_.empty());
    status_->setText(filed_.empty() ? toQString(noFiledBookLine())
                     : filed_.size() == 1
                         ? QStringLiteral("1 entrega registrada.")
                         : QStringLiteral("%1 entregas registradas.").arg(filed_.size()));
}

const FiledBook* FiledBooksDialog::selected() const {
    const int row = table_->currentRow();
    if (row < 0 || row >= static_cast<int>(filed_.size()) ||
        !table_->selectionModel()->isRowSelected(row, {}))
        return nullptr;
    return &filed_[row];
}

QString FiledBooksDialog::chooseFile(const QString& title, const QString& proposed,
                                     const QString& filter) {
    if (services_.chooseSaveFile)
        return services_.chooseSaveFile(this, title, proposed, filter);
    return QFileDialog::getSaveFileName(this, title, QDir::home().filePath(proposed), filter);
}

void FiledBooksDialog::compare() {
    const FiledBook* f = selected();
    if (!f || !services_.compare)
        return;
    std::optional<ReportRun> report = services_.compare(ui_, f->record);
    if (!report)
        return;
    report_ = std::move(report);
    accept();
}

void FiledBooksDialog::savePdf() {
    const FiledBook* f = selected();
    if (!f || !services_.read)
        return;
    const QString path = chooseFile(QStringLiteral("Salvar o PDF do livro entregue"),
                                    proposedName(f->record, "entregue") + QStringLiteral(".pdf"),
                                    QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    const auto filing = services_.read(ui_, f->record.id);
    if (!filing)
        return;
    QSaveFile out(path);
    const QByteArray bytes = QByteArray::fromStdString(filing->pdf);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        ui_.showMessage(fromQString(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                        .arg(path, out.errorString())));
        return;
    }
    status_->setText(QStringLiteral("PDF entregue gravado em %1.").arg(path));
}

void FiledBooksDialog::saveHtml() {
    const FiledBook* f = selected();
    if (!f || !services_.read || !services_.exportReport)
        return;
    const QString path = chooseFile(QStringLiteral("Salvar o livro entregue como HTML"),
                                    proposedName(f->record, "entregue") + QStringLiteral(".html"),
                                    QStringLiteral("HTML (*.html *.htm)"));
    if (path.isEmpty())
        return;
    const auto filing = services_.read(ui_, f->record.id);
    if (!filing)
        return;
    const BookKind& kind = f->record.list == "B2" ? bookKindB2() : bookKindA();
    if (services_.exportReport(ui_, commands::filedBookReport(kind, *filing), std::string(),
                               QFile::encodeName(path).toStdString()))
        status_->setText(QStringLiteral("Livro entregue gravado em %1.").arg(path));
}

void FiledBooksDialog::verify() {
    if (!services_.verify)
        return;
    const auto verification = services_.verify(ui_);
    if (!verification)
        return;
    std::set<int64_t> wrong;
    QStringList lines;
    for (const FilingMismatch& m : verification->mismatches) {
        wrong.insert(m.record.id);
        lines << toQString(m.text());
    }
    for (int i = 0; i < static_cast<int>(filed_.size()); ++i) {
        const bool bad = wrong.count(filed_[i].record.id) > 0;
        for (int c = 0; c < Columns; ++c)
            table_->item(i, c)->setBackground(bad ? QBrush(QColor(255, 200, 200)) : QBrush());
        table_->item(i, Status)->setText(
            (filed_[i].superseded ? QStringLiteral("substituída, ") : QStringLiteral("atual, ")) +
            (bad ? QStringLiteral("NÃO CONFERE") : QStringLiteral("confere")));
    }
    lines << toQString(commands::verificationSummary(*verification));
    status_->setText(lines.join(QLatin1Char('\n')));
}

} // namespace rmnra::ui

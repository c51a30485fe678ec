#include "FilingDialog.h"

#include "filing/FilingTexts.h"
#include "reports/QtText.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rmnra::ui {

FilingDialog::FilingDialog(const std::string& month, CurrentFiling currentFiling, QWidget* parent)
    : QDialog(parent), currentFiling_(std::move(currentFiling)) {
    setWindowTitle(QStringLiteral("Registrar entrega do livro"));
    setObjectName(QStringLiteral("FilingDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral(
        "O livro do mês dos Dados Cadastrais será preparado de novo e registrado como "
        "entregue à autoridade sanitária, com o PDF tal como é impresso."));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    auto* monthLabel =
        new QLabel(month.empty() ? QStringLiteral("(não informado)") : toQString(month));
    monthLabel->setObjectName(QStringLiteral("lbMes"));
    QFont bold = monthLabel->font();
    bold.setBold(true);
    monthLabel->setFont(bold);
    form->addRow(QStringLiteral("Mês do livro:"), monthLabel);
    list_ = new QComboBox;
    list_->setObjectName(QStringLiteral("cbLista"));
    list_->addItem(QStringLiteral("RMNRA (lista A)"), QStringLiteral("A"));
    list_->addItem(QStringLiteral("RMNRB2 (lista B2)"), QStringLiteral("B2"));
    form->addRow(QStringLiteral("Livro:"), list_);
    protocol_ = new QLineEdit;
    protocol_->setObjectName(QStringLiteral("edProtocolo"));
    protocol_->setMaxLength(60);
    form->addRow(QStringLiteral("Protocolo da entrega:"), protocol_);
    date_ = new QDateEdit(QDate::currentDate());
    date_->setObjectName(QStringLiteral("edDataEntrega"));
    date_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date_->setCalendarPopup(true);
    date_->setMaximumDate(QDate::currentDate());
    form->addRow(QStringLiteral("Data da entrega:"), date_);
    filedBefore_ = new QLabel;
    filedBefore_->setWordWrap(true);
    form->addRow(QString(), filedBefore_);
    reason_ = new QLineEdit;
    reason_->setObjectName(QStringLiteral("edMotivo"));
    reason_->setMaxLength(200);
    form->addRow(QStringLiteral("Motivo da nova entrega:"), reason_);
    layout->addLayout(form);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Registrar"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(protocol_, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(reason_, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(list_, &QComboBox::currentIndexChanged, this, [this] { listChanged(); });
    resize(520, sizeHint().height());
    listChanged();
    protocol_->setFocus();
}

const BookKind& FilingDialog::kind() const {
    return list_->currentData().toString() == QStringLiteral("B2") ? bookKindB2() : bookKindA();
}

void FilingDialog::listChanged() {
    const std::optional<FilingRecord> current =
        currentFiling_ ? currentFiling_(kind()) : std::nullopt;
    reason_->setEnabled(current.has_value());
    if (current) {
        filedBefore_->setText(
            QStringLiteral("Este mês já foi entregue em ") +
            toQString(comparisonDate(current->handedIn) + ", protocolo " + current->protocol) +
            QStringLiteral(". Para registrar outra entrega, informe o motivo."));
    } else {
        filedBefore_->setText(QStringLiteral("Primeira entrega deste mês."));
        reason_->clear();
    }
    updateOk();
}

void FilingDialog::updateOk() {
    const bool ok = !protocol_->text().trimmed().isEmpty() &&
                    (!reason_->isEnabled() || !reason_->text().trimmed().isEmpty());
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

commands::FilingInput FilingDialog::input() const {
    commands::FilingInput in;
    in.kind = &kind();
    in.protocol = fromQString(protocol_->text().trimmed());
    in.date = fromQString(date_->date().toString(QStringLiteral("dd/MM/yyyy")));
    if (reason_->isEnabled())
        in.reason = fromQString(reason_->text().trimmed());
    return in;
}

} // namespace rmnra::ui

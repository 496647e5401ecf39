/*
 * Shows the program's questions and reports as Qt dialogs that are modal over m_window: file
 * choosers, the port question, errors, confirmations and the unsaved-edits question. Once
 * dismiss() has run, each method answers without showing anything, giving no file, no port, false
 * or Discard, and errors go to standard error. dismiss() also rejects dialogs already open, and
 * the methods look at m_dismissed again after exec returns, so a dialog closed that way counts as
 * cancelled whatever button state it had.
 */
#include "app/QtUserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// The extension a filter names first, "ORU files (*.oru)" gives "oru"; "*" and "*.*" give none.
QString firstExtension(const QString& filter) {
    // The static pattern is built once; only its first match counts, so "Logs (*.txt *.log)" gives
    // "txt".
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

// A name typed without extension gets the chosen filter's one, and replacing a file is asked first. The
// dialog opens in folder; a file's path opens its folder with its name chosen.
QString chooseFile(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filters,
                   const QString& folder) {
    QFileDialog dialog(parent, QString(), folder, filters);
    dialog.setAcceptMode(mode);
    // Opening asks for a file that exists; saving accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const auto useExtension = [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(firstExtension(filter));
    };
    useExtension(dialog.selectedNameFilter());
    // The suffix follows the filter the user switches to, and is set for the initial one before
    // that.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useExtension);
    // Cancelling gives an empty name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Turns "description|pattern|description|pattern" pairs into Qt's ";;" list: "ORU files|*.oru|All
// files|*.*" gives "ORU files (*.oru);;All files (*.*)". A description that already holds a
// parenthesis is kept as it stands, and a last part with no pattern after it is dropped.
QString QtUserDialogs::qtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        filters << (description.contains(QLatin1Char('('))
                        ? description
                        : QStringLiteral("%1 (%2)").arg(description, parts[i + 1]));
    }
    return filters.join(QStringLiteral(";;"));
}

QString QtUserDialogs::openFileName(const QString& filter, const QString& folder) {
    if (m_dismissed) return {};
    return chooseFile(m_window, QFileDialog::AcceptOpen, qtFilter(filter), folder);
}

QString QtUserDialogs::saveFileName(const QString& filter, const QString& suggested) {
    if (m_dismissed) return {};
    return chooseFile(m_window, QFileDialog::AcceptSave, qtFilter(filter), suggested);
}

std::optional<QString> QtUserDialogs::choosePort(const QString& question, const QStringList& choices) {
    if (m_dismissed) return std::nullopt;
    QDialog dialog(m_window);
    dialog.setWindowTitle(QStringLiteral("Select Port"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(question, &dialog);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    auto* ports = new QComboBox(&dialog);
    // The list offers the devices found; a device path can be typed too.
    ports->setEditable(true);
    ports->addItems(choices);
    // An empty list selects nothing, leaving the box blank for a typed path.
    ports->setCurrentIndex(choices.isEmpty() ? -1 : 0);
    ports->setMinimumWidth(360);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    for (QWidget* w : std::initializer_list<QWidget*>{text, ports, buttons})
        layout->addWidget(w);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // OK with nothing chosen or typed acts as Cancel.
    if (dialog.exec() != QDialog::Accepted || m_dismissed || ports->currentText().trimmed().isEmpty())
        return std::nullopt;
    return ports->currentText().trimmed();
}

void QtUserDialogs::reportError(const QString& text) {
    if (m_dismissed) {
        // With no window left to show it, the text still reaches the user on standard error.
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ZUVovu"), text, QMessageBox::Ok, m_window);
    // Plain text, so a cause or a device name is never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtUserDialogs::confirm(const Confirmation& question) {
    if (m_dismissed) return false;
    QDialog dialog(m_window);
    dialog.setWindowTitle(question.title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(question.text, &dialog);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    if (!question.details.isEmpty()) {
        auto* details = new QPlainTextEdit(question.details.join(QLatin1Char('\n')), &dialog);
        details->setReadOnly(true);
        // A long difference wraps and scrolls; nothing of it is cut.
        details->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        details->setMinimumSize(560, 240);
        layout->addWidget(details);
    }
    QCheckBox* option = nullptr;
    // The box appears only when there is both a label for it and a place to store its answer.
    if (!question.optionText.isEmpty() && question.option) {
        option = new QCheckBox(question.optionText, &dialog);
        option->setChecked(*question.option);
        layout->addWidget(option);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    QPushButton* accept = buttons->addButton(question.accept, QDialogButtonBox::AcceptRole);
    // A refused question is still shown, with Cancel as the only working choice.
    accept->setEnabled(!question.refused);
    // A stray Enter cancels: the accepting button has to be chosen.
    buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
    accept->setAutoDefault(false);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    const bool accepted = dialog.exec() == QDialog::Accepted && !m_dismissed;
    // The stored choice changes only when the question is accepted.
    if (accepted && option) *question.option = option->isChecked();
    return accepted;
}

UserDialogs::UnsavedChoice QtUserDialogs::askUnsaved(const QString& text) {
    // After dismiss() unsaved edits are dropped without asking.
    if (m_dismissed) return UnsavedChoice::Discard;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ZUVovu"), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_window);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Save)->setText(QStringLiteral("Save to file"));
    box.setDefaultButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedChoice::Save;
    case QMessageBox::Discard:
        return UnsavedChoice::Discard;
    default:
        // Escape or closing the box means Cancel, unless it was closed by dismiss().
        return m_dismissed ? UnsavedChoice::Discard : UnsavedChoice::Cancel;
    }
}

void QtUserDialogs::dismiss() {
    m_dismissed = true;
    // Each modal dialog runs its own event loop; closing the innermost one as cancelled ends it.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // A modal widget that stays active after being closed ends the loop, rather than being
        // closed again forever.
        if (QApplication::activeModalWidget() == modal) break;
    }
}

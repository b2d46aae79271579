#include "ui/support/qt_dialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QStyle>

namespace rv38 {

namespace {
constexpr const char* kTitle = "RV38";
// A longer detail (a list of refused rows) shows its first lines in the box and the whole
// of it behind "Show Details...", where it scrolls.
constexpr qsizetype kDetailLinesShown = 15;
// A box as narrow as a short text ("读取数据完成。") leaves its title bar too little room
// beside the window manager's icon and buttons, which cut the title to "...". The box is
// made at least as wide as the title and room for those.
void makeRoomForTitle(QMessageBox& box) {
    QFont bold = box.font();
    bold.setBold(true);
    const int decorations = 6 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + decorations;
    // A message box sizes itself to its contents; an item in its layout is what it heeds.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
}

}  // namespace

Answer QtDialogs::message(const MessageRequest& request) {
    QMessageBox box(parent_);
    box.setWindowTitle(kTitle);
    box.setText(QString::fromStdString(request.text));
    if (!request.detail.empty()) {
        const QString detail = QString::fromStdString(request.detail);
        const QStringList lines = detail.split('\n');
        if (lines.size() > kDetailLinesShown) {
            box.setInformativeText(lines.mid(0, kDetailLinesShown).join('\n') + "\n...");
            box.setDetailedText(detail);
        } else {
            box.setInformativeText(detail);
        }
    }
    switch (request.icon) {
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::None: break;
    }
    switch (request.buttons) {
        case Buttons::OK: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // A warning asks before something is replaced: Enter must not be the way to lose it.
            if (request.icon == Icon::Warning) box.setDefaultButton(QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case Buttons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    }
    QCheckBox* check = nullptr;
    if (!request.checkBox.empty() && request.checked) {
        check = new QCheckBox(QString::fromStdString(request.checkBox), &box);
        check->setChecked(*request.checked);
        box.setCheckBox(check);
    }
    makeRoomForTitle(box);
    const int pressed = box.exec();
    if (check) *request.checked = check->isChecked();
    switch (pressed) {
        case QMessageBox::Ok: return Answer::OK;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Retry: return Answer::Retry;
        default: return request.buttons == Buttons::OK ? Answer::OK : Answer::Cancel;
    }
}

std::optional<std::string> QtDialogs::openFileName(const std::string& filter, const std::string& title) {
    const QString name =
        QFileDialog::getOpenFileName(parent_, QString::fromStdString(title), QString(), QString::fromStdString(filter));
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
}

std::optional<std::string> QtDialogs::saveFileName(const std::string& filter, const std::string& preset,
                                                   const std::string& title) {
    QFileDialog dialog(parent_, QString::fromStdString(title), QString(), QString::fromStdString(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The desktop's own dialog (GTK's under GNOME and XFCE) asks about the name typed, before
    // the program adds the extension, so it would ask about one file and the program write
    // another. No dialog asks: the program asks itself about the file it will write.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!preset.empty()) dialog.selectFile(QString::fromStdString(preset));
    // Qt's own dialog shows the extension a bare name will get.
    static const QRegularExpression pattern(R"(\*\.(\w+))");
    if (const auto match = pattern.match(QString::fromStdString(filter)); match.hasMatch()) {
        dialog.setDefaultSuffix(match.captured(1));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString name = dialog.selectedFiles().constFirst();
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
}

}  // namespace rv38

#include "ui/support/qt_translations.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/base/label_tables.h"

namespace rv38 {

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations() {
    if (installed_) QCoreApplication::removeTranslator(translator_.get());
}

namespace {

// The desktop's own dialogs (GTK's file dialog under GNOME and XFCE) are translated by the
// desktop's catalogues, which follow LANGUAGE where the user's locale is not plain "C".
// Chinese sets it for this process; English puts back what the user had.
void useDesktopLanguage(bool chinese) {
    static const QByteArray original = qgetenv("LANGUAGE");
    static const bool hadOne = qEnvironmentVariableIsSet("LANGUAGE");
    if (chinese) qputenv("LANGUAGE", "zh_CN:zh");
    else if (hadOne) qputenv("LANGUAGE", original);
    else qunsetenv("LANGUAGE");
}

}  // namespace

void QtTranslations::apply(int language) {
    const bool wanted = language == kChinese;
    useDesktopLanguage(wanted);
    if (wanted == installed_) return;
    if (!wanted) {
        QCoreApplication::removeTranslator(translator_.get());
        installed_ = false;
        return;
    }
    if (!translator_) {
        auto translator = std::make_unique<QTranslator>();
        // "qt" names the catalogue that brings in the translations of every Qt module.
        if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), "qt", "_",
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return;
        translator_ = std::move(translator);
    }
    installed_ = QCoreApplication::installTranslator(translator_.get());
}

}  // namespace rv38

#include "ui/support/qt_translations.h"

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

void QtTranslations::apply(int language) {
    const bool wanted = language == kChinese;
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

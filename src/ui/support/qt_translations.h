#pragma once
// Qt's own texts (the buttons of message boxes, file and print dialogs) follow the
// program's language: Qt's Chinese translations while Chinese is shown, none in English.

#include <memory>

class QTranslator;

namespace rv38 {

class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Installs or removes Qt's translations for the interface language (1 English,
    // 2 Chinese). Missing translation files leave Qt's texts in English.
    void apply(int language);
    bool installed() const { return installed_; }

private:
    std::unique_ptr<QTranslator> translator_;
    bool installed_ = false;
};

}  // namespace rv38

#pragma once
// Message boxes and file dialogs on screen, titled "RV38".

#include "core/base/dialogs.h"

class QWidget;

namespace rv38 {

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    Answer message(const MessageRequest& request) override;
    std::optional<std::string> openFileName(const std::string& filter, const std::string& title) override;
    std::optional<std::string> saveFileName(const std::string& filter, const std::string& preset,
                                            const std::string& title) override;
    using Dialogs::message;

private:
    QWidget* parent_;
};

}  // namespace rv38

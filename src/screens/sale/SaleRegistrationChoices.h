#pragma once
// The windows that item registration asks through while the sale screen
// exists: the cook option (TF624_CookOption, cook-state mode). A kitchen
// printer choice is not offered: no printer is chosen.
#include "engine/ItemRegistrationChoices.h"

class QWidget;

class TSaleRegistrationChoices : public IItemRegistrationChoices {
public:
    explicit TSaleRegistrationChoices(QWidget* owner) : owner_(owner) {}
    std::optional<QString> CookOption(const QString& asItemCode, const QString& asItemName) override;
    int KitchenPrinter() override { return 0; }

private:
    QWidget* owner_;
};

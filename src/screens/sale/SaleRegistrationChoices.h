#pragma once
// The windows that item registration asks through while the sale screen
// exists: the cook option (TF624_CookOption, cook-state mode) and the kitchen
// printer (TF676_ChoosePrt at the pointer).
#include "engine/ItemRegistrationChoices.h"

class QWidget;

class TSaleRegistrationChoices : public IItemRegistrationChoices {
public:
    explicit TSaleRegistrationChoices(QWidget* owner) : owner_(owner) {}
    std::optional<QString> CookOption(const QString& asItemCode, const QString& asItemName) override;
    int KitchenPrinter() override;

private:
    QWidget* owner_;
};

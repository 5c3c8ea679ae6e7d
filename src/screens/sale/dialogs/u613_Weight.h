#pragma once
// "중량등록": the weight of an item sold by the kilogram and what it costs.
// Typing the weight (grams) shows the amount, cut down to whole tens of won;
// typing the amount shows the weight, rounded to the nearest gram (a half to
// the even gram). Only the edit being typed into computes, so the two never
// drive each other.
//
// Caller: create it for each weighed item, set edt_ItemName (IMNAME) and
// edt_Unit (the price per kilogram, plain digits, above 0), ShowModal. On
// mrOk register the item with quantity Kilograms() at PricePerKg(); mrCancel
// stops the registration.
#include "screens/sale/dialogs/u613_EntryWindow.h"

#include <optional>

class TF613_Weight : public TF613_EntryWindow {
    Q_OBJECT
public:
    explicit TF613_Weight(QWidget* parent = nullptr);
    ~TF613_Weight() override;

    // The weight and the price per kilogram typed or set; 0 when not a number.
    qint64 Grams() const;
    qint64 PricePerKg() const;
    // Grams / 1000, to the gram: 417 g is 0.417 kg.
    double Kilograms() const;

    // The amount of `grams` at `pricePerKg`, cut down to tens of won; the
    // weight in grams of `amount`, rounded half to even. nullopt for a price
    // of 0 or less and for a result beyond fifteen digits.
    static std::optional<qint64> AmountOfWeight(qint64 grams, qint64 pricePerKg);
    static std::optional<qint64> WeightOfAmount(qint64 amount, qint64 pricePerKg);

protected:
    void showEvent(QShowEvent* event) override;
    QString Edit4LogName() const override;

private:
    void edt_Unit2Change();
    void edt_PrcChange();
};

extern TF613_Weight* F613_Weight;

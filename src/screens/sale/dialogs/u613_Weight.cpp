/*
 * Keeps a weight in grams and an amount in won in step at a fixed price per kilogram. A change in
 * the edit named by edt_Curr is parsed, converted by one of the two static functions and written
 * to the other edit. That write raises a change signal as well, but its handler returns because
 * its edit is not current. The conversions use integers, so no binary fraction disturbs the
 * rounding.
 */
#include "screens/sale/dialogs/u613_Weight.h"

#include "screens/sale/dialogs/DialogParts.h"

#include <QLineEdit>
#include <QShowEvent>

TF613_Weight* F613_Weight = nullptr;

namespace {

// Nine digits typed: up to a million kilograms or a billion won.
const QString kDigitsPattern = QStringLiteral("[0-9]{0,9}");
constexpr qint64 kLargestShown = 999'999'999'999'999;

// Empty text and a value too large for 64 bits give nullopt, which keeps them distinct from a
// typed 0.
std::optional<qint64> Number(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<qint64> Shown(__int128 value)
{
    // The range is checked while the value still has 128 bits, before the narrowing could cut it.
    if (value < 0 || value > kLargestShown)
        return std::nullopt;
    return qint64(value);
}

// Writes a computed value into the edit that is not being typed into.
void ShowComputed(QLineEdit* edit, std::optional<qint64> value)
{
    // Without a value the edit is emptied, and Grams() then reads it as 0.
    edit->setText(value ? QString::number(*value) : QString());
}

} // namespace

TF613_Weight::TF613_Weight(QWidget* parent)
    : TF613_EntryWindow({QStringLiteral("중량등록"), QStringLiteral("기본단위 :"), QStringLiteral("원/kg"),
                         QStringLiteral("중    량"), QStringLiteral("g")},
                        kDigitsPattern, parent)
{
    setObjectName(QStringLiteral("F613_Weight"));
    connect(edt_Unit2, &QLineEdit::textChanged, this, &TF613_Weight::edt_Unit2Change);
    connect(edt_Prc, &QLineEdit::textChanged, this, &TF613_Weight::edt_PrcChange);
}

TF613_Weight::~TF613_Weight()
{
    if (F613_Weight == this)
        F613_Weight = nullptr;
}

std::optional<qint64> TF613_Weight::AmountOfWeight(qint64 grams, qint64 pricePerKg)
{
    if (pricePerKg <= 0)
        return std::nullopt;
    // grams / 1000 x price / 10, cut, then x 10.
    return Shown(__int128(grams) * pricePerKg / 10000 * 10);
}

std::optional<qint64> TF613_Weight::WeightOfAmount(qint64 amount, qint64 pricePerKg)
{
    if (pricePerKg <= 0)
        return std::nullopt;
    const __int128 scaled = __int128(amount) * 1000;
    __int128 grams = scaled / pricePerKg;
    const __int128 twice = scaled % pricePerKg * 2;
    // Compares twice the remainder with the price to avoid fractions. 5000 won at 12000 leaves 416
    // and 8000, and 16000 is above 12000, so 417. At a price of 2000, 1 won is exactly half a gram
    // and stays 0, while 3 won is one and a half and becomes 2.
    if (twice > pricePerKg || (twice == pricePerKg && grams % 2 != 0))
        ++grams;
    return Shown(grams);
}

qint64 TF613_Weight::Grams() const
{
    return Number(edt_Unit2->text()).value_or(0);
}

qint64 TF613_Weight::PricePerKg() const
{
    return Number(edt_Unit->text()).value_or(0);
}

double TF613_Weight::Kilograms() const
{
    // To the gram, so that the line charges the amount shown here.
    return double(Grams()) / 1000.0;
}

void TF613_Weight::edt_Unit2Change()
{
    // Emptying the weight leaves the amount as it was.
    if (edt_Curr != edt_Unit2 || edt_Unit2->text().isEmpty())
        return;
    if (const std::optional<qint64> grams = Number(edt_Unit2->text()))
        ShowComputed(edt_Prc, AmountOfWeight(*grams, PricePerKg()));
}

void TF613_Weight::edt_PrcChange()
{
    if (edt_Curr != edt_Prc || edt_Prc->text().isEmpty())
        return;
    if (const std::optional<qint64> amount = Number(edt_Prc->text()))
        ShowComputed(edt_Unit2, WeightOfAmount(*amount, PricePerKg()));
}

QString TF613_Weight::Edit4LogName() const
{
    return QStringLiteral("TF613_weight");
}

void TF613_Weight::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Must name the amount before typing starts, since the change handlers compute only for the
    // edit in edt_Curr.
    edt_Curr = edt_Prc;
    edt_Prc->setFocus();
    edt_Prc->selectAll();
    CentreOnOwner(this);
}

/*
 * Keeps two lists of closures, one copying fields into controls and one copying controls back, and
 * runs either list in the order of binding. The closures hold a control's pointer and a reference
 * to its field, so both must outlive the last Fill or Store.
 */
#include "config/ui/ConfigBindings.h"

#include "config/ui/ConfigChoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace ConfigChoices;

void TConfigBindings::Add(std::function<void()> fill, std::function<void()> store)
{
    fills_.append(std::move(fill));
    stores_.append(std::move(store));
}

void TConfigBindings::Fill() const
{
    for (const auto& f : fills_)
        f();
}

void TConfigBindings::Store() const
{
    for (const auto& s : stores_)
        s();
}

void TConfigBindings::Flag(QCheckBox* box, bool& field)
{
    Add([box, &field] { box->setChecked(field); }, [box, &field] { field = box->isChecked(); });
}

void TConfigBindings::WholeImpl(QLineEdit* edit, std::function<qint64()> get, std::function<void(qint64)> set)
{
    // WholeNumber parses an int, so "12a", an empty text and 3000000000 all store 0.
    Add([edit, get] { edit->setText(QString::number(get())); },
        [edit, set] { set(WholeNumber(edit->text()).value_or(0)); });
}

void TConfigBindings::Ratio(QLineEdit* edit, float& field, float fallback)
{
    // The field is stored from the two decimals shown: 3.456 is displayed as 3.46, and storing
    // makes it 3.46.
    Add([edit, &field] { edit->setText(RatioText(field)); },
        [edit, &field, fallback] { field = float(Decimal(edit->text()).value_or(fallback)); });
}

void TConfigBindings::Text(QLineEdit* edit, QString& field)
{
    Add([edit, &field] { edit->setText(field); }, [edit, &field] { field = edit->text(); });
}

void TConfigBindings::Choice(QComboBox* list, QChar& field)
{
    // A digit with no entry in the list selects nothing, and storing then keeps the old character.
    Add([list, &field] { list->setCurrentIndex(PositionOfDigit(field, list->count())); },
        [list, &field] { field = DigitOfPosition(list->currentIndex(), field); });
}

void TConfigBindings::ListText(QComboBox* list, QString& field)
{
    Add([list, &field] { list->setCurrentIndex(list->findText(field)); },
        [list, &field] {
            // A stored text missing from the list shows as no selection; skipping it here keeps
            // that text through a save.
            if (list->currentIndex() >= 0)
                field = list->currentText();
        });
}

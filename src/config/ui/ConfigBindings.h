#pragma once
// The settings screen's controls bound to gConfig fields: each binding knows
// how to show its field (FillBoxes) and how to store it back (StoreConfig),
// so the pages declare their controls once and the screen fills and stores
// them all in the order they were bound.
#include <QChar>
#include <QString>
#include <QVector>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

class TConfigBindings {
public:
    void Add(std::function<void()> fill, std::function<void()> store);
    void Fill() const;
    void Store() const;

    void Flag(QCheckBox* box, bool& field);
    // Whole numbers: a text that is not one stores 0.
    template <class Int>
    void Whole(QLineEdit* edit, Int& field);
    // Decimals shown as "0.00"; a text that is not a number stores `fallback`.
    void Ratio(QLineEdit* edit, float& field, float fallback = 0);
    void Text(QLineEdit* edit, QString& field);
    // A one-character setting chosen from a list by position.
    void Choice(QComboBox* list, QChar& field);
    // A port or speed stored as its text.
    void ListText(QComboBox* list, QString& field);

private:
    void WholeImpl(QLineEdit* edit, std::function<qint64()> get, std::function<void(qint64)> set);

    QVector<std::function<void()>> fills_;
    QVector<std::function<void()>> stores_;
};

template <class Int>
void TConfigBindings::Whole(QLineEdit* edit, Int& field)
{
    WholeImpl(
        edit, [&field] { return qint64(field); }, [&field](qint64 v) { field = Int(v); });
}

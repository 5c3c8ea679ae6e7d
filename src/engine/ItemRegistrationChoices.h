#pragma once
// What item registration asks the staff: the cook option of an item and the
// kitchen printer of a line. The sale screens install the windows that ask
// (TF624_CookOption in its option mode, TF676_ChoosePrt); tests install
// answers of their own. The core includes no widget.
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

class IItemRegistrationChoices {
public:
    virtual ~IItemRegistrationChoices() = default;
    // The cook option chosen for the item (the option's code), or nullopt
    // when the window was closed without a choice.
    virtual std::optional<QString> CookOption(const QString& asItemCode, const QString& asItemName) = 0;
    // The kitchen printer chosen (1 or 2), 0 when none was chosen.
    virtual int KitchenPrinter() = 0;
};

// The installed windows; with nothing installed the cook option counts as
// cancelled and no printer is chosen.
IItemRegistrationChoices& ItemRegistrationChoices();
// Installs (or with nullptr removes) the windows; the caller keeps ownership.
void InstallItemRegistrationChoices(IItemRegistrationChoices* choices);

// Top-left corner of the printer window of the given size: centred on the
// pointer, then moved up and left so that it ends within 1024 x 768, and
// never above or left of the screen's corner.
QPoint ChoosePrtPosition(const QPoint& pointer, const QSize& size);

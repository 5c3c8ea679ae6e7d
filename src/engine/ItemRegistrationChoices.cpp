#include "engine/ItemRegistrationChoices.h"

#include <algorithm>

namespace {

// Nobody to ask: register nothing that needs a choice.
class NoChoices : public IItemRegistrationChoices {
public:
    std::optional<QString> CookOption(const QString&, const QString&) override { return std::nullopt; }
    int KitchenPrinter() override { return 0; }
};

NoChoices gNoChoices;
IItemRegistrationChoices* gChoices = nullptr;

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;

} // namespace

IItemRegistrationChoices& ItemRegistrationChoices()
{
    return gChoices ? *gChoices : gNoChoices;
}

void InstallItemRegistrationChoices(IItemRegistrationChoices* choices)
{
    gChoices = choices;
}

QPoint ChoosePrtPosition(const QPoint& pointer, const QSize& size)
{
    int top = pointer.y() - size.height() / 2;
    int left = pointer.x() - size.width() / 2;
    if (top + size.height() > ScreenHeight)
        top = ScreenHeight - size.height();
    if (left + size.width() > ScreenWidth)
        left = ScreenWidth - size.width();
    // A pointer near the top or left edge would put the window off the screen.
    return {std::max(left, 0), std::max(top, 0)};
}

#pragma once
// The kitchen tickets' preview as the core asks for it (IKitchenPreview):
// TF615_Preview with the store copy and a kitchen ticket side by side and the
// copies of each; "매장 출력", "주방 출력" or "동시 출력" chooses what prints.
#include "receipts/KitchenPrint.h"

class TKitchenPreviewWindow : public IKitchenPreview {
public:
    std::optional<TKitchenCopies> PreviewKitchen(const QStringList& store, const QStringList& ticket,
                                                 TKitchenCopies preset) override;
};
